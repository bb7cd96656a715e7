// The widgets of "Menu": the top bar, the main menu's buttons, the garage view's truck buttons
// and stat bars, the settings and language panels and the pop-up, set into DeckControl's fields.
#include <string>

#include "engine/ui/builder.hpp"
#include "engine/ui/slider.hpp"
#include "game/menu/deck_control.hpp"
#include "game/scenes/detail/banner_clearance.hpp"
#include "game/scenes/detail/garage_scene.hpp"
#include "game/scenes/detail/menu_scene.hpp"
#include "game/scenes/detail/menu_widgets.hpp"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;
using engine::ui::Anchor;

// Black at 55 percent, so the room still shows through behind the top bar and the stat bars.
constexpr Color kBacking{0, 0, 0, 0.55f};

// Fills the table that the keyed labels and buttons below look up, so it runs before they are
// made. A key is not always the word shown: "Invite" gives "Invite Friends". This adds texts but
// does not choose the language.
void menu_texts() {
  add_text("Play", "Play", "العب");
  add_text("Garage", "Garage", "المرآب");
  add_text("Settings", "Settings", "الإعدادات");
  add_text("Level", "LEVEL", "المستوى");
  add_text("Achievements", "Achievements", "الإنجازات");
  add_text("Leaderboard", "Leaderboard", "المتصدرون");
  add_text("Invite", "Invite Friends", "ادع أصدقاءك");
  add_text("FreeCoins", "Free Coins", "نقود مجانية");
  add_text("FreeTicket", "Free Ticket", "تذكرة مجانية");
  add_text("TicketForGeez", "1 Ticket: 2 Geez", "تذكرة: 2 جيز");
  add_text("Back", "Back", "رجوع");
  add_text("Set", "Set", "حدد");
  add_text("Speed", "Speed", "السرعة");
  add_text("Acceleration", "Acceleration", "التسارع");
  add_text("Brake", "Brake", "الفرامل");
  add_text("Suspension", "Suspension", "التعليق");
  add_text("WheelSize", "Wheel Size", "حجم العجلات");
  add_text("Graphics", "Graphics", "الرسومات");
  add_text("High", "High", "عالية");
  add_text("Low", "Low", "منخفضة");
  add_text("QualityLevel", "Quality level", "مستوى الجودة");
  add_text("Language", "Language", "اللغة");
  add_text("Close", "Close", "إغلاق");
  // Each language's name is the same in both columns, so a player who cannot read the current
  // language still finds their own.
  add_text("English", "English", "English");
  add_text("Arabic", "العربية", "العربية");
  // The keys "Q1" to "Q6" are put together again in `settings_panel`; the two loops must cover the
  // same numbers. Digits are the same in both languages.
  for (int i = 1; i <= 6; ++i) add_text("Q" + std::to_string(i), std::to_string(i), std::to_string(i));
}

// Many of the deck's fields hold the object rather than the widget on it, so this turns one into
// the other. It dereferences `b`, which must not be null.
engine::Ref<engine::GameObject> object_of(engine::Behaviour* b) { return &b->game_object(); }

// An offset places the widget's centre relative to its anchor, with y upwards. The level badge is
// 260 by 72 with its centre at 130, -36 from the top left, so it sits exactly in the corner. The
// deck gets the two number labels; "01" and "0" are their starting texts.
void top_bar(engine::Transform& top, DeckControl& deck) {
  ui::Panel* level = add_panel(top, "LevelBadge", {{130, -36}, {260, 72}, Anchor::TopLeft}, kBacking);
  add_keyed_label(level->transform(), "LevelCaption", {{-45, 0}, {150, 60}}, 28, "Level", kMenuYellow);
  deck.PlayerLevelLabel = add_label(level->transform(), "PlayerLevelLabel", {{80, 0}, {90, 60}}, 38, "01");
  ui::Panel* cash = add_panel(top, "CashBadge", {{0, -36}, {300, 72}, Anchor::Top}, kBacking);
  // The sign is a label of its own, so `MyCashLabel` holds the number alone.
  add_label(cash->transform(), "CashSign", {{-110, 0}, {50, 60}}, 36, "$", kMenuYellow);
  deck.MyCashLabel = add_label(cash->transform(), "MyCashLabel", {{20, 0}, {220, 60}}, 36, "0");
}

// Everything here hangs under one group that the deck holds as `MainButtons`, so switching that
// object switches the whole main view. The Garage button's delivery badge is inside it too.
void main_buttons(engine::Transform& top, DeckControl& deck, const std::shared_ptr<ui::SpriteAtlas>& atlas,
                  BannerClearance& clearance) {
  ui::Panel* group = add_panel(top, "MainButtons", {});
  engine::Transform& g = group->transform();
  deck.MainButtons = &group->game_object();
  // Play and Garage get a panel of their own so that the clearance handles them as one piece. The
  // buttons at the sides and the top are not in its list.
  ui::Panel* bottom = add_panel(g, "BottomRow", {});
  clearance.lifted.push_back(bottom);

  ui::Button* play = add_button(bottom->transform(), "Play", {{-160, 60}, {320, 120}, Anchor::BottomRight}, "Play",
                                atlas, "Green", 52);
  play->bind(&deck, &DeckControl::loadselect);
  deck.play = object_of(play);
  ui::Button* garage = add_button(bottom->transform(), "Garage", {{160, 60}, {320, 120}, Anchor::BottomLeft}, "Garage",
                                  atlas, "Orange", 48);
  garage->bind(&deck, &DeckControl::loadcustomise);
  deck.customise = object_of(garage);
  // A child of the Garage button, so it hides and moves with it. Half the button is 160 by 60, so
  // a centre at 140, 48 with a half size of 27 lets the badge stick out 7 to the right and 15
  // above.
  ui::Sprite* badge = ui::add_widget<ui::Sprite>(garage->transform(), "DeliveryReadyIndecator", {140, 48});
  badge->size = {54, 54};
  badge->atlas = atlas;
  badge->set_sprite_name("Badge");
  deck.DeliveryReadyIndecator = object_of(badge);
  deck.DeliveryAmountLabel = add_label(badge->transform(), "DeliveryAmountLabel", {{0, 0}, {54, 54}}, 30, "0");
  // The amount label is a child of the badge, so this hides the number as well.
  badge->game_object().set_active(false);

  ui::Button* settings = add_button(g, "SettingsButton", {{-110, -36}, {220, 72}, Anchor::TopRight}, "Settings", atlas,
                                    "Grey", 30);
  settings->bind(&deck, &DeckControl::ShowSettings);

  // One row per service button: the deck method it calls and the deck field that receives its
  // object are member pointers, so one loop can wire them all. `name` is the object's name and
  // `key` the text's, and they can differ, as "FriendRequest" and "Invite" do.
  struct Service {
    const char* name;
    const char* key;
    float y;
    void (DeckControl::*method)();
    engine::Ref<engine::GameObject> DeckControl::*field;
  };
  // The rows are 90 apart and the buttons 76 high, which leaves gaps of 14. The offers on the
  // right use the same heights of 95, 5 and -85, so both columns line up.
  const Service services[] = {
      {"Achievements", "Achievements", 95, &DeckControl::ShowAchievements, &DeckControl::achievement},
      {"Leaderboard", "Leaderboard", 5, &DeckControl::ShowLeaderBoard, &DeckControl::leaderboard},
      {"FriendRequest", "Invite", -85, &DeckControl::FreindRequest, &DeckControl::friendrequest},
  };
  for (const Service& s : services) {
    ui::Button* b = add_button(g, s.name, {{125, s.y}, {250, 76}, Anchor::Left}, s.key, atlas, "Blue", 28);
    b->bind(&deck, s.method);
    deck.*s.field = object_of(b);
  }

  // Made without a text key because the deck needs the caption label itself, while `add_button`
  // returns only the button. The caption is added by hand below and kept in
  // `WatchMovieButtonText`.
  ui::Button* movie = add_button(g, "WatchMovieButton", {{-130, 95}, {260, 76}, Anchor::Right}, "", atlas, "Green");
  movie->bind(&deck, &DeckControl::FreeCoins);
  deck.WatchMovieButton = object_of(movie);
  deck.WatchMovieButtonText = add_keyed_label(movie->transform(), "Caption", {{0, 0}, {250, 70}}, 30, "FreeCoins");
  ui::Button* ticket = add_button(g, "FreeTickets", {{-130, 5}, {260, 76}, Anchor::Right}, "FreeTicket", atlas, "Green",
                                  30);
  ticket->bind(&deck, &DeckControl::FreeTicketWatchAd);
  deck.FreeTickets = object_of(ticket);
  // Both ticket offers start hidden, so a newly built menu shows only the movie button in this
  // column. The deck holds their objects and can switch them on.
  ticket->game_object().set_active(false);
  ui::Button* buy = add_button(g, "OneTicketTwoGeez", {{-130, -85}, {260, 76}, Anchor::Right}, "TicketForGeez", atlas,
                               "Orange", 26);
  buy->bind(&deck, &DeckControl::BuyOneTicket);
  deck.OneTicketTwoGeez = object_of(buy);
  buy->game_object().set_active(false);
}

// Fills two groups that the deck switches separately, `TrucksButtons` and `Sliders`; both start
// hidden. The stat bars hang from `top`, not from the trucks' group, so hiding one group leaves
// the other as it is.
void garage_view(engine::Transform& top, DeckControl& deck, CustomiseControlDeck& garage,
                 const std::shared_ptr<ui::SpriteAtlas>& atlas, BannerClearance& clearance) {
  ui::Panel* trucks = add_panel(top, "TrucksButtons", {});
  deck.TrucksButtons = &trucks->game_object();
  ui::Panel* bottom = add_panel(trucks->transform(), "BottomRow", {});
  clearance.lifted.push_back(bottom);
  engine::Transform& t = bottom->transform();
  ui::Button* back = add_button(t, "Back", {{120, 48}, {240, 96}, Anchor::BottomLeft}, "Back", atlas, "Grey", 38);
  back->bind(&deck, &DeckControl::LoadMenu);
  deck.GarageButtons.push_back(object_of(back));
  // The browsing arrows, the action button and the rest of the truck view are the garage panel's
  // (garage_ui.cpp).
  deck.GarageLable = add_label(trucks->transform(), "GarageLable", {{0, -120}, {800, 66}, Anchor::Top}, 30, "",
                               kMenuYellow);
  trucks->game_object().set_active(false);

  ui::Panel* bars = add_panel(top, "Sliders", {{-215, 10}, {430, 360}, Anchor::Right}, kBacking);
  deck.Sliders = &bars->game_object();
  // The key does three jobs: it is the text key, the slider's object name and, with "Caption"
  // added, the caption's object name. The field pointer says which deck slider the row fills.
  const struct {
    const char* key;
    engine::Ref<ui::Slider> DeckControl::*field;
  } rows[] = {{"Speed", &DeckControl::CarSpeed},
              {"Acceleration", &DeckControl::CarAccel},
              {"Brake", &DeckControl::CarBrake},
              {"Suspension", &DeckControl::CarSuspension},
              {"WheelSize", &DeckControl::CarWheelSize}};
  // Five rows, 70 apart, run from 140 to -140, so they are centred in the panel. In the last row
  // the slider's centre is at -156 and its lower edge at -166, inside the panel's edge at -180.
  float y = 140;
  for (const auto& r : rows) {
    add_keyed_label(bars->transform(), std::string(r.key) + "Caption", {{0, y + 14}, {400, 34}}, 24, r.key);
    ui::Slider* s = ui::add_widget<ui::Slider>(bars->transform(), r.key, {0, y - 16});
    s->size = {380, 20};
    s->color = kMenuYellow;
    s->raycast_target = false;  // shows the value; the player does not set it
    deck.*r.field = s;
    y -= 70;
  }
  bars->game_object().set_active(false);
  // Comes last because the garage panel's own widgets need the trucks' group made above.
  build_garage_ui(top, trucks->transform(), garage, deck, atlas, clearance);
}

// Builds the settings panel and the language panel, both hidden at first. Their depths of 10 and
// 20, with 30 for the pop-up, put the language choice over the settings that open it, and messages
// over both.
void settings_panel(engine::Transform& top, DeckControl& deck, const std::shared_ptr<ui::SpriteAtlas>& atlas) {
  ui::Panel* panel = add_panel(top, "SettingsPanel", {{0, 0}, {780, 580}}, {0.05f, 0.05f, 0.07f, 0.92f});
  panel->depth = 10;
  engine::Transform& p = panel->transform();
  deck.SettingsPanel = &panel->game_object();
  add_keyed_label(p, "Title", {{0, 236}, {700, 96}}, 44, "Settings", kMenuYellow);
  add_keyed_label(p, "GraphicsCaption", {{-250, 160}, {220, 66}}, 30, "Graphics");
  ui::Button* high = add_button(p, "HighButton", {{0, 160}, {230, 76}}, "High", atlas, "Blue", 30);
  high->bind(&deck, &DeckControl::ForceHiQuality);
  deck.HiCheckMark = object_of(add_check_mark(*high, atlas));
  ui::Button* low = add_button(p, "LowButton", {{250, 160}, {230, 76}}, "Low", atlas, "Blue", 30);
  low->bind(&deck, &DeckControl::ForceLowQuality);
  deck.LowCheckMark = object_of(add_check_mark(*low, atlas));

  // The caption and the six level buttons share a panel, so they are switched as one.
  ui::Panel* levels = add_panel(p, "QualityLevels", {});
  deck.QualityLevels = &levels->game_object();
  add_keyed_label(levels->transform(), "LevelsCaption", {{0, 85}, {700, 62}}, 28, "QualityLevel");
  // The deck has a separate method and a separate mark field for each level, so these two tables
  // let the loop reach them by index. Both must keep the same order, or a button would be paired
  // with another level's mark.
  void (DeckControl::*const buttons[6])() = {&DeckControl::SetQuality01, &DeckControl::SetQuality02,
                                             &DeckControl::SetQuality03, &DeckControl::SetQuality04,
                                             &DeckControl::SetQuality05, &DeckControl::SetQuality06};
  engine::Ref<engine::GameObject> DeckControl::*const marks[6] = {&DeckControl::Quality01, &DeckControl::Quality02,
                                                                  &DeckControl::Quality03, &DeckControl::Quality04,
                                                                  &DeckControl::Quality05, &DeckControl::Quality06};
  for (int i = 0; i < 6; ++i) {
    // Three columns and two rows: i = 2 gives 240, 15 at the end of the upper row, and i = 4 gives
    // 0, -75 in the middle of the lower one.
    const Vec2 at{-240.0f + 240.0f * static_cast<float>(i % 3), i < 3 ? 15.0f : -75.0f};
    ui::Button* b = add_button(levels->transform(), "Quality0" + std::to_string(i + 1), {at, {200, 74}},
                               "Q" + std::to_string(i + 1), atlas, "Grey", 34);
    b->bind(&deck, buttons[i]);
    ui::Sprite* mark = add_check_mark(*b, atlas);
    // No level is marked at first; the deck holds each mark's object to switch it.
    mark->game_object().set_active(false);
    deck.*marks[i] = object_of(mark);
  }
  levels->game_object().set_active(false);  // the high look shows the level buttons

  ui::Button* language = add_button(p, "LanguageButton", {{-150, -180}, {270, 80}}, "Language", atlas, "Orange", 32);
  language->bind(&deck, &DeckControl::ShowLanguageSelection);
  ui::Button* close = add_button(p, "CloseButton", {{150, -180}, {270, 80}}, "Close", atlas, "Grey", 32);
  close->bind(&deck, &DeckControl::HideSettings);
  panel->game_object().set_active(false);

  // Hangs from `top` rather than from the settings panel, so it can stay open when the settings
  // are hidden.
  ui::Panel* lang = add_panel(top, "LanaguageSelectionPanel", {{0, 0}, {660, 260}}, {0.08f, 0.06f, 0.04f, 0.96f});
  lang->depth = 20;
  deck.LanaguageSelectionPanel = &lang->game_object();
  add_keyed_label(lang->transform(), "Title", {{0, 70}, {600, 84}}, 38, "Language", kMenuYellow);
  ui::Button* en = add_button(lang->transform(), "EnglishButton", {{-150, -35}, {260, 90}}, "English", atlas, "Blue",
                              36);
  en->bind(&deck, &DeckControl::SetLanguageEnglish);
  ui::Button* ar = add_button(lang->transform(), "ArabicButton", {{150, -35}, {260, 90}}, "Arabic", atlas, "Green", 40);
  ar->bind(&deck, &DeckControl::SetLanguageArabic);
  lang->game_object().set_active(false);
}

// A message line centred 190 above the bottom edge and 84 high, so it covers 148 to 232 and clears
// the Play and Garage buttons, which end at 120 in their starting place.
void popup(engine::Transform& top, DeckControl& deck) {
  ui::Panel* message = add_panel(top, "internetmessage", {{0, 190}, {820, 84}, Anchor::Bottom}, {0, 0, 0, 0.8f});
  message->depth = 30;
  deck.internetmessage = &message->game_object();
  deck.messagelabel = add_label(message->transform(), "messagelabel", {{0, 0}, {800, 70}}, 32, "", kMenuYellow);
}

}  // namespace

// Needs the deck and the garage panel to exist already, since the widgets bind to them and are
// stored in them. The texts come before the keyed widgets, and the clearance before the two views
// that add their bottom rows to it.
void build_menu_ui(engine::Engine& engine, DeckControl& deck, CustomiseControlDeck& garage) {
  menu_texts();
  const auto atlas = menu_atlas();
  ui::UiRootParts root = ui::make_ui_root(engine);
  engine::Transform& top = root.parent();
  auto* clearance = engine.create_object("BannerClearance")->add_component<BannerClearance>();
  top_bar(top, deck);
  main_buttons(top, deck, atlas, *clearance);
  garage_view(top, deck, garage, atlas, *clearance);
  settings_panel(top, deck, atlas);
  popup(top, deck);

  // Shown by the offers when they pay (coins) or give a ticket.
  engine::GameObject* coins = engine.create_object("CoinsEffect");
  deck.CoinsEffect = coins;
  engine::GameObject* ticket_anim = engine.create_object("TicketAnim");
  ticket_anim->set_active(false);
  deck.TicketAnim = ticket_anim;

  ui::make_screen_fader(engine);
}

}  // namespace game::scenes
