/*
 * Builds the level-choice screen in code: a camera, a UI root, two badges, three slot cards, an
 * event panel, a bottom row and a hidden loading view. build_sellect2 creates the deck component
 * before the widgets, because the helper builders write pointers to what they make into its fields
 * and bind their buttons to its methods. They leave starting texts and inactive objects behind for
 * the deck to work with. One BannerClearance collects the panels that must clear the banner ad, so
 * it has to exist before loading_view adds to it. build_sellect2_loading builds the same screen
 * and then opens the loading view.
 */
#include <array>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/audio/source.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/text_table.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/career/select_control2_deck.hpp"
#include "game/common/text_choice.hpp"
#include "game/scenes/detail/banner_clearance.hpp"
#include "game/scenes/detail/first_opening_burst.hpp"
#include "game/scenes/detail/menu_widgets.hpp"
#include "game/scenes/detail/slot_art.hpp"
#include "game/scenes/detail/slot_scene.hpp"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;
using engine::ui::Anchor;
using Atlas = std::shared_ptr<ui::SpriteAtlas>;
using Deck = SelectControl2Deck;

// Translucent black behind the two badges and the event panel: at alpha 0.55 the brown background
// still shows through while the light texts stay readable.
constexpr Color kBacking{0, 0, 0, 0.55f};
constexpr Color kHardTint{1, 0.42f, 0.38f, 1};  // the orange face tinted to red
// Depths: the loading view covers the screen; the tickets stay above it.
constexpr int kLoadingDepth = 40;
// The loading view takes depths 40 for the covers, 41 for the wheel and 42 for the frames, so a
// new layer in it must stay below 50 to keep the tickets in sight. The message panel goes above
// both, at 55.
constexpr int kTicketsDepth = 50;

// Registers the texts in the order key, English, Arabic. The widgets below ask for them by the
// exact key, so a renamed key must change at its use as well. The four Mode keys double as sprite
// names in loading_view.
void slot_texts() {
  add_text("ChooseLevel", "Choose a level", "اختر المرحلة");
  // Makes keys such as "SlotLevel2" with the text "LEVEL 2". slot_card puts the same key together
  // from its card number, so this range has to cover the cards that build_sellect2 creates.
  for (int n = 1; n <= 3; ++n)
    add_text("SlotLevel" + std::to_string(n), "LEVEL " + std::to_string(n), "المرحلة " + std::to_string(n));
  add_text("Easy", "Easy", "سهل");
  add_text("Medium", "Medium", "متوسط");
  add_text("Hard", "Hard", "صعب");
  add_text("OneTicket", "1 ticket", "تذكرة واحدة");
  add_text("TwoTickets", "2 tickets", "تذكرتان");
  add_text("Event", "EVENT", "الحدث");
  add_text("PlayEvent", "Play Event", "العب الحدث");
  add_text("Level", "LEVEL", "المستوى");
  add_text("Back", "Back", "رجوع");
  add_text("Loading", "Loading...", "جار التحميل...");
  add_text("ModeCareer", "Stunts", "استعراض");
  add_text("ModeRacing", "Racing", "سباق");
  add_text("ModeJam", "Jam", "جام");
  add_text("ModeFreeStyle", "FreeStyle", "حركات حرة");
}

// Adds a sprite under the parent and returns it, so that callers can go on to set its colour,
// depth, anchor or fill. The sprite name picks a picture within the atlas, so the atlas goes in
// first.
ui::Sprite* picture(engine::Transform& parent, std::string name, Vec2 at, Vec2 size, const Atlas& art,
                    std::string_view sprite) {
  ui::Sprite* s = ui::add_widget<ui::Sprite>(parent, std::move(name), at);
  s->size = size;
  s->atlas = art;
  s->set_sprite_name(sprite);
  return s;
}

// The player level and the bar towards the next one, top left.
void level_badge(engine::Transform& top, Deck& deck, const Atlas& art) {
  // Centred 150 in and 40 down with a size of 300 by 80, the badge spans 0 to 300 across and 0 to
  // 80 down, flush with the corner.
  ui::Panel* badge = add_panel(top, "LevelBadge", {{150, -40}, {300, 80}, Anchor::TopLeft}, kBacking);
  engine::Transform& b = badge->transform();
  add_keyed_label(b, "LevelCaption", {{-55, 10}, {170, 62}}, 28, "Level", kMenuYellow);
  deck.PlayerLevelLabel = add_label(b, "PlayerLevelLabel", {{85, 10}, {100, 87}}, 40, "01");
  picture(b, "ProgressBack", {0, -24}, {260, 20}, art, "Bar")->color = {0.1f, 0.07f, 0.05f, 0.9f};
  // The bar is 256 by 16 over a backing of 260 by 20, which leaves a dark border of 2 units all
  // round. The fill amount is a fraction of the width: the starting 0.1 shows about 26 units of
  // yellow.
  ui::Sprite* bar = picture(b, "LevelProgressSprite", {0, -24}, {256, 16}, art, "Bar");
  bar->color = kMenuYellow;
  bar->fill_method = ui::FillMethod::Horizontal;
  bar->set_fill_amount(0.1f);
  deck.LevelProgressSprite = bar;
}

// The ticket count with its countdown, gain animation and spend effect, top right; kept above the
// loading view.
void ticket_badge(engine::Transform& top, Deck& deck, const Atlas& art) {
  ui::Panel* badge = add_panel(top, "TicketsBadge", {{-120, -40}, {240, 80}, Anchor::TopRight}, kBacking);
  badge->depth = kTicketsDepth;
  engine::Transform& b = badge->transform();
  picture(b, "TicketIcon", {-55, 0}, {88, 55}, art, "Ticket");
  deck.TicketsLabel = add_label(b, "TicketsLabel", {{50, 0}, {110, 96}}, 44, "10");
  // The countdown hangs below the badge: the badge ends 40 under its centre, while this box runs
  // from 35 to 97 under it. It starts empty and inactive, so no gap or stray text shows before
  // there is something to count.
  deck.TicketsTimerLabel = add_label(b, "TicketsTimerLabel", {{0, -66}, {220, 62}}, 28, "", kMenuYellow);
  deck.TicketsTimerLabel->game_object().set_active(false);

  // The gain effect is a panel of its own, centred on the ticket icon, so that a single animator
  // and a single active flag cover both the burst and the "+1".
  ui::Panel* gain = add_panel(b, "TicketAnim", {{-55, 0}, {120, 120}});
  gain->depth = 2;
  ui::Sprite* burst = picture(gain->transform(), "GainBurst", {0, 0}, {120, 120}, art, "Burst");
  burst->game_object().add_component<FirstOpeningBurst>()->full_size = {140, 140};
  add_label(gain->transform(), "GainText", {{0, 0}, {100, 87}}, 40, "+1", Color::white());
  // States are known by name, so whatever plays the gain animation must use the exact string
  // "TicketGainAnim".
  auto* animator = gain->game_object().add_component<engine::Animator>();
  animator->add_state("Idle", engine::AnimationClip::create("Idle"));
  animator->add_state("TicketGainAnim", engine::AnimationClip::create("TicketGainAnim"));
  // Switched off once its children and components are in place. The deck receives the game object,
  // not the panel, because the active flag lives on the object.
  gain->game_object().set_active(false);
  deck.TicketAnim = &gain->game_object();

  // Shares the icon's centre but is 150 wide against the icon's 88, so it spreads past the ticket.
  // Its depth of 1 is lower than the gain panel's 2.
  ui::Sprite* spent = picture(b, "TicketsEffect", {-55, 0}, {150, 150}, art, "Burst");
  spent->depth = 1;
  spent->color = {1, 1, 1, 0.85f};
  spent->game_object().add_component<FirstOpeningBurst>()->full_size = {170, 170};
  spent->game_object().set_active(false);
  deck.TicketsEffect = &spent->game_object();
}

using Press = void (Deck::*)();

// One slot card: its caption, the ticket cost, the three difficulty buttons in one place (one
// shows) with their prize labels, and the redraw burst. The buttons are children of the card, so
// hiding the card while loading hides them without touching their own flags.
void slot_card(engine::Transform& top, Deck& deck, int n, Vec2 at, const Atlas& art, const Atlas& faces) {
  // n must be 1, 2 or 3. It goes into the object names and, as n - 1, picks the row in the tables
  // below, where operator[] does not check the index.
  const std::string s = std::to_string(n);
  ui::Sprite* card = picture(top, "Level" + s, at, {220, 300}, art, "Card");
  (n == 1 ? deck.Level1 : n == 2 ? deck.Level2 : deck.Level3) = card;
  engine::Transform& c = card->transform();
  add_keyed_label(c, "Caption", {{0, 108}, {200, 79}}, 36, "SlotLevel" + s, Color::white());
  // The icon on the left, the cost beside it whatever its length.
  picture(c, "TicketIcon", {-66, 54}, {50, 31}, art, "Ticket");
  // The box is 124 wide around x 22, so it starts at -40, just after the icon, which ends at -41.
  // With left alignment the text begins there, where centred text would shift with its length.
  ui::Label* cost = add_keyed_label(c, "Cost", {{22, 54}, {124, 45}}, 20, "OneTicket", Color::white());
  cost->alignment = ui::TextAlign::Left;

  // What differs between the three buttons of a card. The prize name is held apart from the button
  // name because the two are spelled differently for the middle tier: "MedPrize" against "Medium".
  struct Tier {
    const char* name;
    const char* prize_name;
    const char* face;
    const char* key;
    Press press;
  };
  // Rows are slots and columns are Easy, Medium, Hard. The tables of buttons and prizes below use
  // the same layout and are read with the same two indices, so a change of order in one must be
  // made in the others and in the tiers too.
  const std::array<std::array<Press, 3>, 3> presses = {{{&Deck::Slot01Easy, &Deck::Slot01Medium, &Deck::Slot01Hard},
                                                        {&Deck::Slot02Easy, &Deck::Slot02Medium, &Deck::Slot02Hard},
                                                        {&Deck::Slot03Easy, &Deck::Slot03Medium, &Deck::Slot03Hard}}};
  const auto& p = presses[static_cast<std::size_t>(n - 1)];
  const std::array<Tier, 3> tiers = {{{"Easy", "EasyPrize", "Green", "Easy", p[0]},
                                      {"Medium", "MedPrize", "Orange", "Medium", p[1]},
                                      {"Hard", "HardPrize", "Orange", "Hard", p[2]}}};
  const std::array<std::array<Deck::Object*, 3>, 3> buttons = {{{&deck.Slot1Easy, &deck.Slot1Medium, &deck.Slot1Hard},
                                                                {&deck.Slot2Easy, &deck.Slot2Medium, &deck.Slot2Hard},
                                                                {&deck.Slot3Easy, &deck.Slot3Medium, &deck.Slot3Hard}}};
  const std::array<std::array<Deck::Label*, 3>, 3> prizes = {
      {{&deck.Slot01EasyPrize, &deck.Slot01MedPrize, &deck.Slot01HardPrize},
       {&deck.Slot02EasyPrize, &deck.Slot02MedPrize, &deck.Slot02HardPrize},
       {&deck.Slot03EasyPrize, &deck.Slot03MedPrize, &deck.Slot03HardPrize}}};
  // For card 2 and t = 1 this makes the button "Slot2Medium", binds it to Slot02Medium, puts the
  // label "Slot02MedPrize" on it and stores both in the deck's fields of those names.
  for (std::size_t t = 0; t < tiers.size(); ++t) {
    const Tier& tier = tiers[t];
    ui::Button* b = add_button(c, "Slot" + s + tier.name, {{0, -58}, {190, 150}}, "", faces, tier.face);
    // Medium and Hard use the same "Orange" face, so the tint is what tells them apart.
    if (t == 2) b->color = kHardTint;
    b->pressed_scale = 0.94f;
    add_keyed_label(b->transform(), "Caption", {{0, 36}, {180, 75}}, 34, tier.key, Color::white());
    *prizes[static_cast<std::size_t>(n - 1)][t] = add_label(b->transform(), "Slot0" + s + tier.prize_name,
                                                            {{0, -22}, {180, 87}}, 40, "$0", kMenuYellow);
    b->bind(&deck, tier.press);
    // The scene shows a slot's Easy button until the slot's first redraw.
    if (t != 0) b->game_object().set_active(false);
    *buttons[static_cast<std::size_t>(n - 1)][t] = &b->game_object();
  }

  // A child of the card, so it disappears with it. At 260 wide on a card of 220 it reaches 20 past
  // either side, and it starts inactive, ready to be switched on for a redraw.
  ui::Sprite* burst = picture(c, "ExplosionSlot0" + s, {0, -40}, {260, 260}, art, "Burst");
  burst->depth = 3;
  burst->game_object().add_component<FirstOpeningBurst>()->full_size = {280, 280};
  burst->game_object().set_active(false);
  (n == 1 ? deck.ExplosionSlot01 : n == 2 ? deck.ExplosionSlot02 : deck.ExplosionSlot03) = &burst->game_object();
}

// The state's event: venue, difficulty, prize, unlock line and its button.
void event_panel(engine::Transform& top, Deck& deck, const Atlas& art, const Atlas& faces) {
  // Its bottom stays above the tip when the banner ad lifts the bottom row.
  ui::Panel* panel = add_panel(top, "EventPanel", {{385, 20}, {400, 460}}, kBacking);
  engine::Transform& p = panel->transform();
  add_keyed_label(p, "EventCaption", {{0, 200}, {380, 70}}, 32, "Event", kMenuYellow);
  deck.Header = add_label(p, "Header", {{0, 166}, {390, 47}}, 21, "Desert Bowl, Phoenix, AZ.");
  // "Event01" is just the picture to start with; the stored pointer lets the deck change it, as
  // with the labels around it.
  deck.EventPhoto = picture(p, "EventPhoto", {0, 84}, {280, 132}, art, "Event01");
  // The colour tab ends at x -102, left of the difficulty word centred at 20. Tab and word are
  // separate fields of the deck, so whoever changes one has to change the other to keep them in
  // agreement.
  ui::Sprite* tab = picture(p, "EventDiffColor", {-120, -6}, {36, 36}, art, "Tab");
  tab->color = {0.4f, 0.8f, 0.3f, 1};
  deck.EventDiffColor = tab;
  deck.EventDiff = add_label(p, "EventDiff", {{20, -6}, {260, 70}}, 32, "Normal");
  deck.EventPrize = add_label(p, "EventPrize", {{0, -54}, {380, 96}}, 44, "$0", kMenuYellow);
  deck.UnlocksLabel = add_label(p, "UnlocksLabel", {{0, -98}, {390, 58}}, 26, "");
  // The button's own text stays empty because it carries two lines, the caption at y 12 and the
  // ticket cost at y -24, added as labels of their own.
  ui::Button* go = add_button(p, "EventStartButton", {{0, -170}, {320, 90}}, "", faces, "Green");
  add_keyed_label(go->transform(), "Caption", {{0, 12}, {300, 75}}, 34, "PlayEvent", Color::white());
  go->pressed_scale = 0.94f;
  go->bind(&deck, &Deck::loadEvent);
  add_keyed_label(go->transform(), "Cost", {{0, -24}, {200, 45}}, 20, "TwoTickets", Color::white());
  deck.EventStartButton = &go->game_object();
}

// The mode's loading picture over the whole screen, the wheel and the jeep frames.
void loading_view(engine::Transform& top, Deck& deck, const Atlas& art, BannerClearance& clearance) {
  // The sprite string serves twice, as the picture's name in the atlas and as the key of the title
  // text, so an entry needs both under one name. The field is the address of the deck member that
  // receives the cover.
  struct Mode {
    const char* object;
    const char* sprite;
    Deck::Object* field;
  };
  const std::array<Mode, 4> modes = {{{"TutorialCar", "ModeCareer", &deck.TutorialCar},
                                      {"TutorialCar02", "ModeRacing", &deck.TutorialCar02},
                                      {"TutorialCar03", "ModeJam", &deck.TutorialCar03},
                                      {"TutorialCar04", "ModeFreeStyle", &deck.TutorialCar04}}};
  // One cover for each mode is built up front and left inactive. They share one depth and fill the
  // same area, so just one is meant to be active at a time.
  for (const Mode& m : modes) {
    // Larger than any screen's visible area, so nothing of the slots shows around it.
    ui::Panel* cover = add_panel(top, m.object, {{0, 0}, {6000, 3000}}, {0.09f, 0.06f, 0.04f, 1});
    cover->depth = kLoadingDepth;
    engine::Transform& c = cover->transform();
    picture(c, "Picture", {0, 50}, {720, 405}, art, m.sprite);
    add_keyed_label(c, "ModeTitle", {{0, 290}, {800, 117}}, 54, m.sprite, kMenuYellow);
    cover->game_object().set_active(false);
    *m.field = &cover->game_object();
  }

  // The text and the wheel have a panel apart from the covers, one depth higher, so a single set
  // serves the four modes. It is lifted clear of the banner, while the covers are not and go on
  // filling the screen.
  ui::Panel* loading = add_panel(top, "loadingCar", {});
  clearance.lifted.push_back(loading);
  loading->depth = kLoadingDepth + 1;
  engine::Transform& l = loading->transform();
  add_keyed_label(l, "LoadingText", {{0, 45}, {360, 75}, Anchor::Bottom}, 34, "Loading");
  // The same ring is drawn twice at one place: a dark full one as the track, and a yellow one over
  // it that is filled around the circle, from 0 for nothing to 1 for the whole ring.
  ui::Sprite* wheel_back = picture(l, "WheelBack", {-100, 100}, {150, 150}, art, "Ring");
  wheel_back->color = {0.15f, 0.1f, 0.06f, 0.9f};
  wheel_back->anchor = Anchor::BottomRight;
  ui::Sprite* wheel = picture(l, "LoadingWheel", {-100, 100}, {150, 150}, art, "Ring");
  wheel->anchor = Anchor::BottomRight;
  wheel->color = kMenuYellow;
  wheel->fill_method = ui::FillMethod::Radial360;
  wheel->set_fill_amount(0);
  deck.LoadingWheel = wheel;
  loading->game_object().set_active(false);
  deck.loadingCar = &loading->game_object();

  // Here the panel stays active and the sprite inside is what gets switched. The frames span 400
  // to 200 in from the right edge and the wheel 175 to 25, so they sit side by side with a gap of
  // 25.
  ui::Panel* row = add_panel(top, "FramesRow", {});
  row->depth = kLoadingDepth + 2;
  clearance.lifted.push_back(row);
  ui::Sprite* frames = picture(row->transform(), "frames", {-300, 75}, {200, 120}, art, "JeepAlpha");
  frames->anchor = Anchor::BottomRight;
  frames->game_object().set_active(false);
  deck.frames = frames;
}

// Puts the loading view up once the screen has opened, with the wheel part-way (the layout checks
// and screenshots of "Sellect2Loading").
class LoadingViewUp final : public engine::Behaviour {
 public:
  // Set by build_sellect2_loading right after the component is added. If it is empty or its deck
  // is gone, start does nothing.
  engine::Ref<Deck> deck;
  void start() override {
    if (Deck* d = deck.get()) {
      d->show_loading_picture();
      // Set after the picture is shown, so that 0.6 is the last value given here; an empty wheel
      // would leave the fill out of the screenshot.
      if (auto* wheel = d->LoadingWheel.get()) wheel->set_fill_amount(0.6f);
    }
  }
};

}  // namespace

// The screen has to be built first: the search by type finds the deck that build_sellect2 has just
// created.
void build_sellect2_loading(engine::Engine& engine) {
  build_sellect2(engine);
  engine.create_object("LoadingViewUp")->add_component<LoadingViewUp>()->deck = engine.find_object_of_type<Deck>();
}

// The order matters: texts and language come before the labels that use them, the deck before the
// helpers that fill it, and the clearance before loading_view.
void build_sellect2(engine::Engine& engine) {
  engine::GameObject* cam = engine.create_object("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->add_component<engine::Camera>();
  camera->clear_flags = engine::CameraClearFlags::SolidColor;
  camera->background_color = {0.30f, 0.19f, 0.09f, 1};

  slot_texts();
  ui::TextTable::shared().set_language(arabic(engine::prefs()) ? "Arabic" : "English");
  const auto faces = menu_atlas();
  const auto art = slot_atlas();
  ui::UiRootParts root = ui::make_ui_root(engine);
  engine::Transform& top = root.parent();

  // The audio source sits on the deck's own object and does not play on awake, so the screen opens
  // without the fireworks sound, which is handed to the deck as a clip to use later.
  engine::GameObject* owner = engine.create_object("SelectControl2Deck");
  auto* audio = owner->add_component<engine::AudioSource>();
  audio->play_on_awake = false;
  auto* deck = owner->add_component<Deck>();
  deck->ShowNewSlotSND = sounds::fireworks();

  add_keyed_label(top, "Title", {{0, -46}, {560, 92}, Anchor::Top}, 42, "ChooseLevel", kMenuYellow);
  level_badge(top, *deck, art);
  ticket_badge(top, *deck, art);
  // Cards are 220 wide and 235 apart, which leaves gaps of 15. The third ends at x 110 and the
  // event panel starts at 185, so a wider card or step soon eats into that space.
  const std::array<Vec2, 3> cards = {{{-470, 0}, {-235, 0}, {0, 0}}};
  for (int n = 1; n <= 3; ++n) slot_card(top, *deck, n, cards[static_cast<std::size_t>(n - 1)], art, faces);
  event_panel(top, *deck, art, faces);

  // The bottom row keeps clear of the banner ad.
  ui::Panel* bottom = add_panel(top, "BottomRow", {});
  // The bottom row is the first panel to be lifted; loading_view appends two more. What hangs
  // under the row, the tip, the Back button and the message, moves along with it.
  auto* clearance = engine.create_object("BannerClearance")->add_component<BannerClearance>();
  clearance->lifted.push_back(bottom);
  engine::Transform& row = bottom->transform();
  deck->tips = add_label(row, "tips", {{0, 44}, {740, 53}, Anchor::Bottom}, 24, "", Color::white());
  ui::Button* back = add_button(row, "MenuButton", {{110, 45}, {220, 90}, Anchor::BottomLeft}, "Back", faces, "Grey",
                                36);
  back->bind(deck, &Deck::loadmenu);
  deck->MenuButton = &back->game_object();

  // Spans 112 to 188 above the bottom, over the Back button, which reaches 90. Depth 55 puts it
  // over the loading view and the tickets, so a message can still be read while those are up.
  ui::Panel* message = add_panel(row, "internetmessage", {{0, 150}, {780, 76}, Anchor::Bottom}, {0, 0, 0, 0.8f});
  message->depth = kTicketsDepth + 5;
  deck->internetmessage = &message->game_object();
  deck->message = add_label(message->transform(), "message", {{0, 0}, {760, 70}}, 32, "", kMenuYellow);
  message->game_object().set_active(false);

  loading_view(top, *deck, art, *clearance);
  ui::make_screen_fader(engine);
}

}  // namespace game::scenes
