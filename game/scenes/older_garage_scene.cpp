/*
 * Builds the garage scene: a camera and floor, the display truck, the screen layout, and one
 * `CustomiseControl` that is handed references to nearly all of it. The work here is creation and
 * wiring; the control receives the skins, stat cards, truck parts, sounds and screen elements as
 * fields. Textures are laid out in 480 x 320 reference pixels, while texts are placed by screen
 * fractions and sized from the real screen height.
 */
#include <algorithm>
#include <string>

#include "engine/audio/source.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/input_feed.hpp"
#include "engine/ui/screen_texture.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/assets/textures.hpp"
#include "game/garage/customise_control.hpp"
#include "game/garage/older_companions.hpp"
#include "game/scenes/detail/older_art.hpp"
#include "game/scenes/detail/older_scenes.hpp"

namespace game::scenes {

namespace {

namespace ui = engine::ui;
using engine::Color;

// The layout's reference screen: every inset below is in its pixels (bottom-left origin), and
// `CorrectButtonResolution` rescales them to the real screen when the scene wakes.
constexpr float kRefW = 480, kRefH = 320;

// The inset is stored in reference pixels as given, without scaling, so callers must not pass real
// screen pixels.
ui::ScreenTexture* element(engine::Engine& engine, const char* name, ui::Rect inset,
                           std::shared_ptr<engine::Texture> t) {
  engine::GameObject* g = engine.create_object(name);
  auto* s = g->add_component<ui::ScreenTexture>();
  s->pixel_inset = inset;
  s->texture = std::move(t);
  return s;
}

// A text at the centre (or the given side) of a reference rectangle; screen texts are placed by
// screen fractions, so they follow the rescaled textures on every shape.
ui::ScreenText* text_at(engine::Engine& engine, const char* name, float x, float y_top, float size, ui::TextAlign align,
                        Color c) {
  engine::GameObject* g = engine.create_object(name);
  // Turns reference pixels into fractions, counted from the bottom: the BUY caption at (400, 40)
  // lands at (0.833, 0.125).
  g->transform().set_position({x / kRefW, y_top / kRefH, 0});
  auto* t = g->add_component<ui::ScreenText>();
  // The size is worked out once, from the screen at build time: 18 becomes 36 on a screen 640
  // pixels high.
  t->font_size = size * ui::InputFeed::screen_size().y / kRefH;
  t->alignment = align;
  t->color = c;
  return t;
}

}  // namespace

void build_older_garage(engine::Engine& engine) {
  older_props::add_camera(engine, {0, 2.7f, -8.0f}, {0, 1.0f, 0}, {0.18f, 0.16f, 0.2f, 1});
  assets::make_ground(engine, 60, 60)->name = "Floor";

  // The display truck: its root held where "ResetRotation" puts it, the wheels on the ground and
  // the body sinking 1.2 below the root, then bobbing.
  constexpr float kRootHeight = 1.7302f;
  // The root height doubles as the wheel drop. Wheels sit at 0.62 - 1.7302 = -1.1102 below the
  // root, which is itself raised by 1.7302, so their centres end at 0.62, exactly their radius
  // above the ground. Change both uses together.
  older_props::SkinTruck truck = older_props::make_skin_truck(engine, kRootHeight);
  truck.root->transform().set_position({0, kRootHeight, 0});
  truck.root->add_component<MenuTruckRotate>()->ResetRotation();
  truck.body->transform().set_local_position({0, 0.1f, 0});
  truck.body->add_component<MenuCarControl>();
  auto* collider = truck.root->add_component<engine::BoxCollider>();
  // Slightly wider and longer than the body's lower box, which is 2.0 by 4.2.
  collider->set_size({2.2f, 1.6f, 4.4f});

  engine::GameObject* deck = engine.create_object("CustomiseControl");
  // Keeps the source silent when the scene wakes.
  deck->add_component<engine::AudioSource>()->play_on_awake = false;
  auto* control = deck->add_component<CustomiseControl>();
  // The skins and the stat cards are both ten long, and the first of each is what the scene opens
  // with. The skins must be filled before `front()` is read below.
  for (int i = 0; i < 10; ++i) control->MyMaterial.push_back(assets::car_body_texture(i, 128));
  const auto stats = older_art::stats(10);
  control->Stats.assign(stats.begin(), stats.end());
  // The scene's own look of position 0, until the first change.
  for (engine::GameObject* g : {truck.body, truck.wheels[0], truck.wheels[1], truck.wheels[2], truck.wheels[3]})
    truck.renderer(g)->material()->set_main_texture(control->MyMaterial.front());
  control->MyBody = truck.renderer(truck.body);
  control->MyWheel1 = truck.renderer(truck.wheels[0]);
  control->MyWheel2 = truck.renderer(truck.wheels[1]);
  control->MyWheel3 = truck.renderer(truck.wheels[2]);
  control->MyWheel4 = truck.renderer(truck.wheels[3]);
  control->truck = truck.root;
  control->truckbody = truck.body;
  control->truckcollider = collider;
  // These are the same four wheels, in the same order, as the renderers above: `MyWheel1` belongs
  // to `WheelSize01`, and so on. Reordering one group alone would pair a skin change with the
  // wrong wheel.
  control->WheelSize01 = truck.wheels[0];
  control->WheelSize02 = truck.wheels[1];
  control->WheelSize03 = truck.wheels[2];
  control->WheelSize04 = truck.wheels[3];
  control->fireworks = older_props::add_fireworks(engine, {0, 3.6f, 0});
  control->fireworkssound = sounds::fireworks();
  control->click = sounds::click();
  control->wrongclick = sounds::wrong_click();

  // The reference layout.
  element(engine, "TopBar", {0, 286, 480, 34},
          older_art::backdrop({0.05f, 0.05f, 0.07f, 0.9f}, {0.1f, 0.1f, 0.12f, 0.7f}));
  // Spans the full reference width and is 58 high, which leaves room for the two button plates
  // standing at 9 to 49.
  element(engine, "BottomBar", {0, 0, 480, 58},
          older_art::backdrop({0.1f, 0.1f, 0.12f, 0.6f}, {0.05f, 0.05f, 0.07f, 0.9f}));
  control->StatesGUI = element(engine, "StatesGUI", {10, 196, 120, 72}, stats.front());
  control->LeftArrow = element(engine, "LeftArrow", {12, 128, 52, 52}, older_art::arrow(false));
  // Mirrors the left arrow: 416 + 52 = 468 leaves the same 12 pixels to the edge of the 480-wide
  // reference.
  control->RightArrow = element(engine, "RightArrow", {416, 128, 52, 52}, older_art::arrow(true));
  control->owned = element(engine, "owned", {400, 208, 48, 48}, older_art::owned_badge());
  control->buy = element(engine, "buy", {340, 9, 120, 40}, older_art::plate({0.25f, 0.7f, 0.25f, 1}));
  control->menu = element(engine, "menu", {20, 9, 110, 40}, older_art::plate({0.45f, 0.45f, 0.5f, 1}));
  engine.create_object("CorrectButtonResolution")->add_component<CorrectButtonResolution>();

  const Color yellow = Color::yellow();
  text_at(engine, "Title", 12, 313, 18, ui::TextAlign::Left, yellow)->text = "GARAGE";
  // Price and cash get no text here; their labels are handed to the control empty.
  control->curpricegui = text_at(engine, "curpricegui", 240, 313, 20, ui::TextAlign::Center, Color::white());
  control->mycashgui = text_at(engine, "mycashgui", 468, 313, 18, ui::TextAlign::Right, yellow);
  // Captions are separate objects from the plates, matched by hand: 340 + 120 / 2 = 400 here, and
  // 20 + 110 / 2 = 75 for the menu. Moving a plate means moving its caption too.
  text_at(engine, "BuyCaption", 400, 40, 18, ui::TextAlign::Center, Color::white())->text = "BUY";
  text_at(engine, "MenuCaption", 75, 40, 18, ui::TextAlign::Center, Color::white())->text = "MENU";
}

}  // namespace game::scenes
