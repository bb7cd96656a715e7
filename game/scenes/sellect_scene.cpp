/*
 * Builds the map screen on which a state is chosen: nine markers on a map, a panel with details of
 * the state, buttons to leave and a hidden message. build_sellect creates the SellectControlDeck
 * component first; map_panel and state_panel then store their widgets in its fields and bind the
 * taps to its methods. Markers, deck fields and pick methods are matched purely by position in
 * parallel arrays, so their order has to agree.
 */
#include <array>
#include <string>

#include "engine/prefs/prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/text_table.hpp"
#include "game/career/sellect_control_deck.hpp"
#include "game/common/text_choice.hpp"
#include "game/scenes/detail/career_art.hpp"
#include "game/scenes/detail/career_scenes.hpp"
#include "game/scenes/detail/first_opening_burst.hpp"
#include "game/scenes/detail/menu_widgets.hpp"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;
using engine::ui::Anchor;

constexpr Color kBacking{0, 0, 0, 0.55f};
// The number labels take the red, green and blue from here but replace the alpha with 0.9.
constexpr Color kMarkerNumber{0.22f, 0.12f, 0.03f, 1};

// The markers' places on the map (its centre is the origin), a road winding from state 1 at the
// bottom left to state 9 at the bottom right.
constexpr std::array<Vec2, 9> kMarkers = {
    {{-340, -120}, {-200, -20}, {-330, 110}, {-60, 140}, {20, 20}, {80, -140}, {220, -40}, {290, 130}, {370, -140}}};
// The three pictures beside states 1, 2 and 3.
constexpr std::array<Vec2, 3> kCities = {{{-230, -150}, {-70, -100}, {-210, 150}}};

// Texts in the order key, English, Arabic. "Normal" and "Open" are what the state panel shows to
// begin with.
void map_texts() {
  add_text("ChooseState", "Choose a state", "اختر الولاية");
  add_text("State", "State", "الولاية");
  add_text("Normal", "Normal", "عادي");
  add_text("Open", "Open", "مفتوح");
  add_text("Continue", "Continue", "متابعة");
  add_text("Multiplayer", "Multiplayer", "اللعب الجماعي");
  add_text("Back", "Back", "رجوع");
}

using Pick = void (SellectControlDeck::*)();
// Entry i belongs to state i + 1, in step with kMarkers and with the marker fields in map_panel.
// Swapping two entries would make a tap choose another state than the one under the finger.
constexpr std::array<Pick, 9> kPicks = {
    &SellectControlDeck::Level1Fun, &SellectControlDeck::Level2Fun, &SellectControlDeck::Level3Fun,
    &SellectControlDeck::Level4Fun, &SellectControlDeck::Level5Fun, &SellectControlDeck::Level6Fun,
    &SellectControlDeck::Level7Fun, &SellectControlDeck::Level8Fun, &SellectControlDeck::Level9Fun};

void map_panel(engine::Transform& top, SellectControlDeck& deck, const std::shared_ptr<ui::SpriteAtlas>& art) {
  // The map is 880 by 440, so its local coordinates run to 440 across and 220 up and down. The
  // markers stay within 370 and 140, which leaves room for their tap areas of 100 by 116.
  ui::Panel* map = add_panel(top, "Map", {{-160, -5}, {880, 440}});
  engine::Transform& m = map->transform();
  ui::Sprite* ground = ui::add_widget<ui::Sprite>(m, "MapPicture");
  ground->size = {880, 440};
  ground->atlas = art;
  ground->set_sprite_name("Map");

  // Addresses of the deck's fields, so that the loop can store the sprites it makes. Entry 0 gets
  // the object "CitySprite01" with the picture "City01" at the first place in kCities.
  const std::array<SellectControlDeck::Sprite*, 3> cities = {&deck.CitySprite01, &deck.CitySprite02,
                                                             &deck.CitySprite03};
  for (std::size_t i = 0; i < cities.size(); ++i) {
    ui::Sprite* city = ui::add_widget<ui::Sprite>(m, "CitySprite0" + std::to_string(i + 1), kCities[i]);
    city->size = {130, 90};
    city->depth = 1;
    city->atlas = art;
    city->set_sprite_name("City0" + std::to_string(i + 1));
    *cities[i] = city;
  }

  // The same pattern for the nine stars: index 0 is state 1, with the tap object "State1", the
  // star "Level1" and the method Level1Fun.
  const std::array<SellectControlDeck::Sprite*, 9> markers = {&deck.Level1, &deck.Level2, &deck.Level3,
                                                              &deck.Level4, &deck.Level5, &deck.Level6,
                                                              &deck.Level7, &deck.Level8, &deck.Level9};
  for (std::size_t i = 0; i < markers.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    // The tap area is a little larger than the star and draws nothing itself.
    ui::Button* tap = ui::add_widget<ui::Button>(m, "State" + n, kMarkers[i]);
    // The star is 88 by 88 and set 10 higher than the centre of this area, which leaves space
    // under it for the number. Star and number are children of the button, so moving a marker
    // takes one change in kMarkers.
    tap->size = {100, 116};
    tap->depth = 2;
    tap->color = Color::clear();
    tap->bind(&deck, kPicks[i]);
    ui::Sprite* star = ui::add_widget<ui::Sprite>(tap->transform(), "Level" + n, {0, 10});
    star->size = {88, 88};
    star->atlas = art;
    // The scene's pictures: state 1 is always open and code never sets it; the others are set
    // when the screen starts.
    star->set_sprite_name(i == 0 ? "Star" : "StarLocked");
    *markers[i] = star;
    ui::Label* number = add_label(tap->transform(), "Number", {{0, -42}, {60, 36}}, 24, n, Color::white());
    // The outline or shadow colour is built afresh here because the constant is fully opaque.
    number->effect_color = {kMarkerNumber.r, kMarkerNumber.g, kMarkerNumber.b, 0.9f};
  }

  // Just states 2 and 3 have a burst. It is centred on the state's marker, for state 3 the entry
  // with index 2. The choice of field at the end of the loop sends anything other than 2 to
  // Explosion03, so another state in the list would need a field and a case of its own.
  for (int state : {2, 3}) {
    ui::Sprite* burst = ui::add_widget<ui::Sprite>(m, "Explosion0" + std::to_string(state),
                                                   kMarkers[static_cast<std::size_t>(state - 1)]);
    burst->size = {200, 200};
    // Higher than the cities at 1 and the markers at 2, so the burst covers the star it opens on.
    burst->depth = 4;
    burst->atlas = art;
    burst->set_sprite_name("Burst");
    burst->game_object().add_component<FirstOpeningBurst>();
    burst->game_object().set_active(false);
    (state == 2 ? deck.Explosion02 : deck.Explosion03) = &burst->game_object();
  }
}

void state_panel(engine::Transform& top, SellectControlDeck& deck, const std::shared_ptr<ui::SpriteAtlas>& atlas) {
  // Anchored to the right edge, the panel reaches 270 in from it, while the map ends 280 right of
  // the centre. The two stay apart as long as half the screen's width is more than 550.
  ui::Panel* panel = add_panel(top, "StatePanel", {{-140, 10}, {260, 420}, Anchor::Right}, kBacking);
  engine::Transform& p = panel->transform();
  add_keyed_label(p, "StateCaption", {{0, 175}, {240, 62}}, 28, "State", kMenuYellow);
  // "C" is a starting text, as are the two keyed ones below; the deck holds the three labels so
  // that it can show the chosen state's values.
  deck.StateGUI = add_label(p, "StateGUI", {{0, 80}, {200, 130}}, 90, "C");
  deck.DifficultyGUI = add_keyed_label(p, "DifficultyGUI", {{0, -25}, {240, 74}}, 34, "Normal", kMenuYellow);
  deck.LockedGUI = add_keyed_label(p, "LockedGUI", {{0, -95}, {240, 66}}, 30, "Open");
  // The deck also keeps this button's object, so that it can be shown or hidden as well as
  // pressed.
  ui::Button* go = add_button(p, "Continue", {{0, -165}, {230, 80}}, "Continue", atlas, "Green", 36);
  go->bind(&deck, &SellectControlDeck::loadselect);
  deck.Continue = &go->game_object();
}

}  // namespace

void build_sellect(engine::Engine& engine) {
  engine::GameObject* cam = engine.create_object("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->add_component<engine::Camera>();
  camera->clear_flags = engine::CameraClearFlags::SolidColor;
  camera->background_color = {0.30f, 0.19f, 0.09f, 1};

  map_texts();
  // Keyed captions and the texts code sets follow the same stored language, also when the
  // screen is opened straight (the menu has switched the table on the way here).
  ui::TextTable::shared().set_language(arabic(engine::prefs()) ? "Arabic" : "English");
  const auto atlas = menu_atlas();
  const auto art = career_atlas();
  ui::UiRootParts root = ui::make_ui_root(engine);
  engine::Transform& top = root.parent();

  // Created before the panels: both helpers take it by reference, and the buttons below are bound
  // to it.
  auto* deck = engine.create_object("SellectControlDeck")->add_component<SellectControlDeck>();

  add_keyed_label(top, "Title", {{0, -50}, {900, 100}, Anchor::Top}, 46, "ChooseState", kMenuYellow);
  map_panel(top, *deck, art);
  state_panel(top, *deck, atlas);

  ui::Button* back = add_button(top, "Back", {{110, 45}, {220, 90}, Anchor::BottomLeft}, "Back", atlas, "Grey", 36);
  back->bind(deck, &SellectControlDeck::loadmenu);
  ui::Button* multiplayer = add_button(top, "Multiplayer", {{-160, 45}, {320, 90}, Anchor::BottomRight}, "Multiplayer",
                                       atlas, "Blue", 34);
  multiplayer->bind(deck, &SellectControlDeck::loadmultiplayer);

  // Spans 110 to 190 above the bottom edge, clear of the buttons, which end at 90, and is centred
  // under the map at x -160. Depth 30 puts it over the map's sprites. It stays inactive until
  // there is a message.
  ui::Panel* message = add_panel(top, "internetmessage", {{-160, 150}, {780, 80}, Anchor::Bottom}, {0, 0, 0, 0.8f});
  message->depth = 30;
  deck->internetmessage = &message->game_object();
  deck->message = add_label(message->transform(), "message", {{0, 0}, {760, 72}}, 32, "", kMenuYellow);
  message->game_object().set_active(false);

  ui::make_screen_fader(engine);
}

}  // namespace game::scenes
