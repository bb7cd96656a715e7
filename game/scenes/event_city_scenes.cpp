// "SellectClass", "SellectEventCity" and "SellectEvent": the road of the event classes into the
// event-city levels. English only; laid out on the 1280x720 reference canvas, edges anchored.
#include <array>
#include <string>

#include "engine/render/camera.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/text_table.hpp"
#include "game/career/select_class.hpp"
#include "game/career/sellect_event_city_deck.hpp"
#include "game/career/sellect_event_control.hpp"
#include "game/scenes/detail/career_art.hpp"
#include "game/scenes/detail/career_scenes.hpp"
#include "game/scenes/detail/first_opening_burst.hpp"
#include "game/scenes/detail/menu_widgets.hpp"
#include "game/scenes/detail/slot_art.hpp"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::ui::Anchor;
using Atlas = std::shared_ptr<ui::SpriteAtlas>;

// Translucent black, so the scene's background colour still shows through a panel that uses it.
constexpr Color kBacking{0, 0, 0, 0.55f};

// Makes a tagged camera that clears to one flat colour. Each builder calls it first with its own
// background, since these screens draw no 3D scene behind their widgets.
void camera(engine::Engine& engine, Color background) {
  engine::GameObject* cam = engine.create_object("Main Camera");
  cam->tag = "MainCamera";
  auto* c = cam->add_component<engine::Camera>();
  c->clear_flags = engine::CameraClearFlags::SolidColor;
  c->background_color = background;
}

// Adds a sprite from the given atlas under a parent and returns it, so the caller can tint it or
// store it in a control's field.
ui::Sprite* picture(engine::Transform& parent, const std::string& name, engine::Vec2 at, engine::Vec2 size,
                    const Atlas& atlas, const char* sprite_name) {
  ui::Sprite* s = ui::add_widget<ui::Sprite>(parent, name, at);
  s->size = size;
  s->atlas = atlas;
  s->set_sprite_name(sprite_name);
  // Many of these pictures lie on top of a button. As raycast targets they could take the press
  // meant for the button below.
  s->raycast_target = false;
  return s;
}

// These screens have English texts only: the buttons' keyed captions show the English form.
void english_texts() {
  add_text("Back", "Back", "رجوع");
  // The text table is shared, so the language set here is not limited to the widgets of one
  // screen. The builders call this before they make their keyed "Back" button.
  ui::TextTable::shared().set_language("English");
}

}  // namespace

// Builds the class screen: four tiles, each bound to its own SelectClass method, a message line
// and a Back button. The control is made first because the tiles bind to it, but its marker and
// Message fields are filled afterwards, so code that runs while the component is being added finds
// them unset.
void build_sellect_class(engine::Engine& engine) {
  camera(engine, {0.20f, 0.14f, 0.22f, 1});
  english_texts();
  const auto atlas = menu_atlas();
  const auto art = career_atlas();
  ui::UiRootParts root = ui::make_ui_root(engine);
  engine::Transform& top = root.parent();
  auto* control = engine.create_object("SelectClass")->add_component<SelectClass>();

  add_label(top, "Title", {{0, -55}, {900, 110}, Anchor::Top}, 50, "Choose Truck Class", kMenuYellow);
  // One row per tile. The member pointers let a single loop bind the right method and fill the
  // right marker field. A null marker means that the tile has no star, as for class C.
  struct Tile {
    const char* name;
    const char* face;
    const char* line;
    void (SelectClass::*press)();
    engine::Ref<ui::Sprite> SelectClass::*marker;
  };
  const Tile tiles[] = {
      {"C", "ModeStunts", "The career", &SelectClass::ClassC, nullptr},
      {"D", "ModeRacing", "Event cities", &SelectClass::ClassD, &SelectClass::ClassCStart},
      {"A", "ModeJam", "Race cities", &SelectClass::ClassA, &SelectClass::ClassAStart},
      {"A+", "ModeFreeStyle", "Nature cities", &SelectClass::ClassAPlus, &SelectClass::ClassAStartPlus}};
  ui::Panel* row = add_panel(top, "Classes", {{0, -10}, {1120, 330}});
  // Tile centres fall at -420, -140, 140 and 420, symmetric about the row's middle. Tiles 250 wide
  // at a step of 280 leave gaps of 30 and span 1090 of the row's 1120. A fifth tile would need a
  // new start and step.
  float x = -420;
  for (const Tile& t : tiles) {
    // The button's own text stays empty because the tile has two texts of different sizes, added
    // below as child labels.
    ui::Button* b = add_button(row->transform(), std::string("Class") + t.name, {{x, 0}, {250, 320}}, "", art, t.face);
    b->pressed_scale = 0.94f;
    b->bind(control, t.press);
    add_label(b->transform(), "Caption", {{0, 70}, {230, 110}}, 72, t.name);
    add_label(b->transform(), "Line", {{0, -35}, {230, 50}}, 26, t.line);
    // The test is required: applying a null member pointer to the control is undefined behaviour.
    // Class C therefore gets neither a picture nor a field assignment.
    if (t.marker) control->*t.marker = picture(b->transform(), "Marker", {0, -105}, {70, 70}, art, "StarLocked");
    x += 280;
  }
  ui::Panel* message = add_panel(top, "MessagePanel", {{0, 130}, {760, 72}, Anchor::Bottom});
  ui::Label* said = add_label(message->transform(), "Message", {{0, 0}, {740, 64}}, 32, "", kMenuYellow);
  said->backing = {0, 0, 0, 0.8f};
  // It is the label that is hidden here, not the panel around it. The dark backing belongs to the
  // label, so both appear together when the control activates Message.
  said->game_object().set_active(false);
  control->Message = said;
  ui::Button* back = add_button(top, "Back", {{110, 45}, {220, 90}, Anchor::BottomLeft}, "Back", atlas, "Grey", 36);
  back->bind(control, &SelectClass::loadmenu);
}

// Builds the city screen around a deck whose object stays inactive until all its fields are
// filled. The cards, level badge, pop-up and Back button are made in between, and activating the
// deck is the last step.
void build_sellect_event_city(engine::Engine& engine) {
  camera(engine, {0.12f, 0.18f, 0.24f, 1});
  english_texts();
  const auto atlas = menu_atlas();
  const auto art = career_atlas();
  const auto slot_art = slot_atlas();
  ui::UiRootParts root = ui::make_ui_root(engine);
  engine::Transform& top = root.parent();
  // The cards first: the deck's set-up at creation names their pictures and labels.
  engine::GameObject* deck_object = engine.create_object("SellectEventCityDeck");
  // This must come before add_component: on an active object the deck's set-up could run at once
  // and meet empty references.
  deck_object->set_active(false);
  auto* deck = deck_object->add_component<SellectEventCityDeck>();

  deck->Header = add_label(top, "Header", {{0, -55}, {900, 100}, Anchor::Top}, 48, "Choose Event City", kMenuYellow);
  ui::Panel* level = add_panel(top, "LevelBadge", {{150, -50}, {280, 90}, Anchor::TopLeft}, kBacking);
  deck->PlayerLevelLabel = add_label(level->transform(), "PlayerLevelLabel", {{0, 14}, {260, 50}}, 34, "LVL 1");
  // The track is 240x20 and the fill drawn over it 236x16, which leaves a rim of 2 units on each
  // side. The track is made first so that the fill comes after it.
  picture(level->transform(), "ProgressBack", {0, -24}, {240, 20}, slot_art, "Bar")->color = {0.1f, 0.07f, 0.05f, 0.9f};
  ui::Sprite* bar = picture(level->transform(), "LevelProgressSprite", {0, -24}, {236, 16}, slot_art, "Bar");
  bar->color = kMenuYellow;
  bar->fill_method = ui::FillMethod::Horizontal;
  // A starting value for the bar; the deck receives the sprite below and can set the real fill.
  bar->set_fill_amount(0.1f);
  deck->LevelProgressSprite = bar;

  // This array and those below are parallel: index i describes card i + 1 in each of them. A
  // change of order in one has to be repeated in the others, or a card would show one city and
  // start another.
  const std::array<const char*, 3> pictures = {"EventCity01", "EventCity02", "EventCity03"};
  const std::array<const char*, 3> names = {"Dune City", "Red Canyon", "Salt Flats"};
  const std::array<void (SellectEventCityDeck::*)(), 3> taps = {
      &SellectEventCityDeck::Level1Fun, &SellectEventCityDeck::Level2Fun, &SellectEventCityDeck::Level3Fun};
  using S = engine::Ref<ui::Sprite> SellectEventCityDeck::*;
  using L = engine::Ref<ui::Label> SellectEventCityDeck::*;
  using O = engine::Ref<engine::GameObject> SellectEventCityDeck::*;
  const std::array<S, 3> markers = {&SellectEventCityDeck::Level1, &SellectEventCityDeck::Level2,
                                    &SellectEventCityDeck::Level3};
  const std::array<S, 3> cities = {&SellectEventCityDeck::Level1city, &SellectEventCityDeck::Level2city,
                                   &SellectEventCityDeck::Level3city};
  const std::array<L, 3> labels = {&SellectEventCityDeck::Level1Label, &SellectEventCityDeck::Level2Label,
                                   &SellectEventCityDeck::Level3Label};
  const std::array<L, 3> unlocks = {&SellectEventCityDeck::Level1Unlocks, &SellectEventCityDeck::Level2Unlocks,
                                    &SellectEventCityDeck::Level3Unlocks};
  const std::array<O, 3> starts = {&SellectEventCityDeck::Level01StartButtton,
                                   &SellectEventCityDeck::Level02StartButtton,
                                   &SellectEventCityDeck::Level03StartButtton};
  // The first card uses the field Explosion04, not an Explosion01, although its widget is named
  // "Explosion01" by the loop below. The numbers match for the second and third cards.
  const std::array<O, 3> bursts = {&SellectEventCityDeck::Explosion04, &SellectEventCityDeck::Explosion02,
                                   &SellectEventCityDeck::Explosion03};
  const std::array<const char*, 3> unlock_texts = {"Open from the start", "Unlocks at Level 10", "Unlocks at Level 20"};
  ui::Panel* row = add_panel(top, "Cities", {{0, -40}, {1200, 380}});
  // Card centres are -390, 0 and 390. Cards 360 wide at a step of 390 leave gaps of 30 and span
  // 1140 of the row's 1200.
  float x = -390;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    ui::Button* card = add_button(row->transform(), "City" + n, {{x, 0}, {360, 380}}, "", slot_art, "Card");
    card->pressed_scale = 0.97f;
    // The card and the Start button on it are bound to the same deck method, so a tap on either
    // has the same effect.
    card->bind(deck, taps[i]);
    engine::Transform& c = card->transform();
    deck->*cities[i] = picture(c, "Level" + n + "city", {0, 70}, {320, 200}, art, pictures[i]);
    // With a half size of 180x190 for the card, this offset puts the 64-unit star inside the upper
    // left corner, partly over the city picture.
    deck->*markers[i] = picture(c, "Level" + n, {-135, 145}, {64, 64}, art, "Star");
    deck->*labels[i] = add_label(c, "Level" + n + "Label", {{0, -62}, {340, 44}}, 26, names[i], kMenuYellow);
    deck->*unlocks[i] = add_label(c, "Level" + n + "Unlocks", {{0, -100}, {340, 36}}, 24, unlock_texts[i]);
    // The three t's repeat the spelling of the deck's fields, so the widget name and the field
    // name agree.
    ui::Button* start = add_button(c, "Level0" + n + "StartButtton", {{0, -148}, {220, 60}}, "", atlas, "Green");
    add_label(start->transform(), "Caption", {{0, 0}, {210, 60}}, 30, "Start");
    start->bind(deck, taps[i]);
    deck->*starts[i] = &start->game_object();
    // Centred on the city picture and added after the card's other widgets. The size given here
    // lasts until the burst's first update, which computes the size from full_size instead.
    ui::Sprite* burst = picture(c, "Explosion0" + n, {0, 70}, {280, 280}, art, "Burst");
    burst->game_object().add_component<FirstOpeningBurst>();
    // Left inactive so that the animation does not run when the screen opens. It starts once the
    // deck activates the object, and FirstOpeningBurst hides it again at the end.
    burst->game_object().set_active(false);
    deck->*bursts[i] = &burst->game_object();
    x += 390;
  }

  ui::Panel* popup = add_panel(top, "internetmessage", {{0, -150}, {760, 72}, Anchor::Top}, {0, 0, 0, 0.85f});
  // Raises the pop-up above widgets of lower depth, because it can overlap the header and the tops
  // of the cards.
  popup->depth = 30;
  deck->message = add_label(popup->transform(), "message", {{0, 0}, {740, 64}}, 32, "", kMenuYellow);
  popup->game_object().set_active(false);
  // The deck gets the panel as well as the label: one to show or hide the pop-up, the other to set
  // its text.
  deck->internetmessage = &popup->game_object();
  ui::Button* back = add_button(top, "Back", {{110, 45}, {220, 90}, Anchor::BottomLeft}, "Back", atlas, "Grey", 36);
  back->bind(deck, &SellectEventCityDeck::loadmenu);
  // All references are in place now, so the deck's set-up can safely use the cards. A new field
  // has to be assigned above this line.
  deck_object->set_active(true);
}

// Builds the event screen: three tiles whose difficulty and prize labels are handed to the
// control. Unlike the city deck, the control's object is active from the start and its fields are
// filled afterwards, so nothing it does while being added may rely on them.
void build_sellect_event(engine::Engine& engine) {
  camera(engine, {0.16f, 0.12f, 0.10f, 1});
  english_texts();
  const auto atlas = menu_atlas();
  ui::UiRootParts root = ui::make_ui_root(engine);
  engine::Transform& top = root.parent();
  auto* control = engine.create_object("SellectEventControl")->add_component<SellectEventControl>();
  control->Header = add_label(top, "Header", {{0, -55}, {900, 100}, Anchor::Top}, 48, "Events", kMenuYellow);

  using L = engine::Ref<ui::Label> SellectEventControl::*;
  // Names, prizes, presses and faces share the index i, which ties each tile's labels to its own
  // press method.
  const std::array<L, 3> names = {&SellectEventControl::Event1Label, &SellectEventControl::Event2Label,
                                  &SellectEventControl::Event3Label};
  const std::array<L, 3> prizes = {&SellectEventControl::Prize1Label, &SellectEventControl::Prize2Label,
                                   &SellectEventControl::Prize3Label};
  const std::array<void (SellectEventControl::*)(), 3> presses = {
      &SellectEventControl::Event1, &SellectEventControl::Event2, &SellectEventControl::Event3};
  const auto art = career_atlas();
  const std::array<const char*, 3> faces = {"ModeStunts", "ModeJam", "ModeRacing"};
  ui::Panel* row = add_panel(top, "Events", {{0, -10}, {1200, 360}});
  // Tile centres are -360, 0 and 360. Tiles 300 wide leave gaps of 60 and span 1020 of the row's
  // 1200.
  float x = -360;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    ui::Button* b = add_button(row->transform(), "Event" + n, {{x, 0}, {300, 340}}, "", art, faces[i]);
    b->pressed_scale = 0.96f;
    b->bind(control, presses[i]);
    add_label(b->transform(), "Number", {{0, 90}, {280, 60}}, 32, "Event " + n);
    // This label and the prize label start empty and are stored in the control, while the number
    // and the "Prize" caption are fixed texts that nothing refers to later.
    control->*names[i] = add_label(b->transform(), "Difficulty", {{0, 20}, {280, 70}}, 50, "", kMenuYellow);
    add_label(b->transform(), "PrizeCaption", {{0, -50}, {280, 40}}, 26, "Prize");
    control->*prizes[i] = add_label(b->transform(), "Prize", {{0, -100}, {280, 60}}, 44, "");
    x += 360;
  }
  ui::Button* back = add_button(top, "Back", {{110, 45}, {220, 90}, Anchor::BottomLeft}, "Back", atlas, "Grey", 36);
  back->bind(control, &SellectEventControl::loadmenu);
}

}  // namespace game::scenes
