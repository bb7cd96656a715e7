/*
 * Builds the showroom: the skinned truck, a stand of cars beside it, a dial display, and titles,
 * stars and small texts around the screen. The helpers each add one group and wire its objects
 * into the components that drive them. `build_older_showroom` works out a scale `u` from the
 * current screen and uses it for pixel sizes, while positions are mostly screen fractions. These
 * sizes are computed once, when the scene is built.
 */
#include <algorithm>
#include <string>

#include "engine/audio/source.hpp"
#include "engine/ui/input_feed.hpp"
#include "engine/ui/screen_texture.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/assets/textures.hpp"
#include "game/garage/older_companions.hpp"
#include "game/menu/older_layout.hpp"
#include "game/menu/older_showroom.hpp"
#include "game/menu/screen_fades.hpp"
#include "game/scenes/detail/older_art.hpp"
#include "game/scenes/detail/older_scenes.hpp"

namespace game::scenes {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec3;

// Two units meet here: `at` is a fraction of the screen, and `inset` is in pixels relative to that
// point. With an inset from `centred`, the picture's middle falls on `at`.
ui::ScreenTexture* screen_texture(engine::Engine& engine, const char* name, engine::Vec2 at, ui::Rect inset,
                                  std::shared_ptr<engine::Texture> texture) {
  engine::GameObject* g = engine.create_object(name);
  g->transform().set_position({at.x, at.y, 0});
  auto* t = g->add_component<ui::ScreenTexture>();
  t->pixel_inset = inset;
  t->texture = std::move(texture);
  return t;
}

// A centred inset of w x h pixels.
ui::Rect centred(float w, float h) { return {-w / 2, -h / 2, w, h}; }

void add_truck(engine::Engine& engine) {
  // A drop of 0 keeps the root on the ground, so it needs no raising here.
  older_props::SkinTruck truck = older_props::make_skin_truck(engine, 0);
  // The hood points along +z and the camera stands at negative z, so 180 degrees would face the
  // truck to the camera; the other 25 show some of its side.
  truck.root->transform().set_euler_angles({0, 205, 0});
  truck.root->add_component<engine::AudioSource>()->play_on_awake = false;
  auto* control = truck.root->add_component<MenuControl>();
  for (int i = 0; i < 10; ++i) control->MyMaterial.push_back(assets::car_body_texture(i, 128));
  control->MyBody = truck.renderer(truck.body);
  control->MyWheel1 = truck.renderer(truck.wheels[0]);
  control->MyWheel2 = truck.renderer(truck.wheels[1]);
  control->MyWheel3 = truck.renderer(truck.wheels[2]);
  control->MyWheel4 = truck.renderer(truck.wheels[3]);
  // Placed in world space above the truck, not parented to it, so turning the truck does not move
  // the burst.
  control->fireworks = older_props::add_fireworks(engine, {0, 3.5f, 0});
  control->fireworkssound = sounds::fireworks();
}

// Twelve parked cars and their police variants on a stand beside the truck; one shows at a time.
void add_car_stand(engine::Engine& engine) {
  engine::GameObject* stand = engine.create_object("CarStand");
  stand->transform().set_position({5.2f, 0, 2.5f});
  stand->transform().set_euler_angles({0, 230, 0});
  auto* cycle = stand->add_component<CycleCarsAlternative>();
  // Makes 24 cars, all children of the stand and given no offsets of their own here, which is why
  // they have to take turns being shown.
  for (int i = 0; i < 12; ++i) {
    // The plain car and its police variant are made in the same pass, so `cars[i]` and
    // `carsPolice[i]` belong together and carry the same number, i + 1.
    for (bool police : {false, true}) {
      engine::GameObject* car = police ? assets::make_police_car(engine, i) : assets::make_car(engine, i);
      car->name = (police ? "PoliceCar" : "Car") + std::to_string(i + 1);
      car->transform().set_parent(&stand->transform(), false);
      (police ? cycle->carsPolice : cycle->cars).push_back(car);
    }
  }
}

// `u` is the number of screen pixels per unit of the 480 x 320 layout.
void add_dial_hud(engine::Engine& engine, float u) {
  // The insets are half their drawn size: the high-resolution corrector doubles them on every
  // screen wider than 500 pixels.
  const float h = u / 2;
  const engine::Vec2 screen = ui::InputFeed::screen_size();
  // At the bottom middle, a little above the edge; the dials either side of the middle.
  const float y = (8 * u + 45 * u) / std::max(1.0f, screen.y), dx = 42 * u / std::max(1.0f, screen.x);
  ui::ScreenTexture* frame = screen_texture(engine, "HeatometerGUI", {0.5f, y}, centred(180 * h, 90 * h),
                                            older_art::dial_frame(false));
  ui::ScreenTexture* heat = screen_texture(engine, "Heatometer", {0.5f - dx, y}, centred(78 * h, 78 * h),
                                           older_art::dial({1, 0.35f, 0.1f, 1}, false));
  ui::ScreenTexture* speed = screen_texture(engine, "Speedometer", {0.5f + dx, y}, centred(78 * h, 78 * h),
                                            older_art::dial({0.2f, 0.7f, 1, 1}, false));

  engine::GameObject* hud = engine.create_object("DialHUD");
  auto* ipad = hud->add_component<iPadDetectCorrect>();
  ipad->HeatometerGUI = frame;
  ipad->heatometer = heat->transform();
  ipad->speedometer = speed->transform();
  ipad->heatometerposy = 0.1f;  // doubled on 2048-wide tablets
  ipad->speedometerposy = 0.1f;
  ipad->HiResheatometerposx = 0.38f;  // 1.18 x on 1136-wide phones
  ipad->HiResspeedometerposx = 0.52f;
  auto* hires = hud->add_component<iPhoneHiResDetectCorrect>();
  // The two lists go by position, heat first and then speed, and the large dials repeat the
  // colours of the small ones. Adding a dial means extending both lists in the same order.
  hires->DifTextures = {heat, speed};
  hires->Difframes = {older_art::dial({1, 0.35f, 0.1f, 1}, true), older_art::dial({0.2f, 0.7f, 1, 1}, true)};
  hires->sameTextures = {frame};
  // Twice the pixels of the small frame, 512 x 256 against 256 x 128, with the same layout.
  hires->sameframe = older_art::dial_frame(true);
}

}  // namespace

void build_older_showroom(engine::Engine& engine) {
  older_props::add_camera(engine, {0, 2.6f, -8.5f}, {1.2f, 1.0f, 0}, {0.30f, 0.20f, 0.14f, 1});
  engine::GameObject* floor = assets::make_ground(engine, 60, 60);
  floor->name = "Floor";
  add_truck(engine);
  add_car_stand(engine);

  const engine::Vec2 screen = ui::InputFeed::screen_size();
  // The smaller ratio makes the layout fit in both directions: 1136 x 640 gives 2.37 and 2, so u
  // is 2 and the extra width stays free.
  const float u = std::min(screen.x / 480, screen.y / 320);

  // The fitted frame: dark edges, clear in the middle where the truck stands.
  ui::ScreenTexture* back = screen_texture(engine, "Background", {0.5f, 0.5f}, {0, 0, 0, 0}, older_art::vignette());
  // The picture starts with an empty inset and depends on this component for its size.
  engine.create_object("BackgroundFit")->add_component<BackGroundFitToScreenOld>()->Myself = back;

  add_dial_hud(engine, u);

  // A pulsing highlight behind the title.
  ui::ScreenTexture* glow = screen_texture(engine, "TitleGlow", {0.5f, 0.86f}, centred(220 * u, 64 * u),
                                           older_art::glow_ring());
  // Starts invisible, so the highlight does not flash at full strength before its first pulse.
  glow->color.a = 0;
  glow->game_object().add_component<GUIControlInOut>();
  engine::GameObject* title = engine.create_object("Title");
  title->transform().set_position({0.5f, 0.9f, 0});
  auto* text = title->add_component<ui::ScreenText>();
  text->text = "SHOWROOM";
  text->font_size = 26 * u;
  text->alignment = ui::TextAlign::Center;
  text->color = {1, 0.92f, 0.02f, 1};

  // Two stars turned in the immediate-mode GUI, in the top corners (GUI pixels from the top-left).
  const float star = 44 * u;
  engine::GameObject* left = engine.create_object("RotatedStar");
  // The point is 0.8 of a side plus 8 units from both edges. Half the diagonal of a square is
  // about 0.71 of its side, so a star turned about this point at any angle stays on the screen.
  left->transform().set_local_position({star * 0.8f + 8 * u, star * 0.8f + 8 * u, 0});
  auto* a = left->add_component<RotatableGuiItem>();
  a->texture = older_art::star();
  a->angle = 18;
  a->size = {star, star};
  engine::GameObject* right = engine.create_object("RotatedStar2");
  // The same distance measured from the right edge, which makes the pair symmetrical; the tilts go
  // opposite ways, 18 and -24 degrees.
  right->transform().set_local_position({screen.x - star * 0.8f - 8 * u, star * 0.8f + 8 * u, 0});
  auto* b = right->add_component<RotatableGuiItem2>();
  b->texture = older_art::star();
  b->angle = -24;
  b->size = {star, star};

  engine.create_object("ShowFps")->add_component<ShowFps>();

  engine::GameObject* status = engine.create_object("StatusText");
  status->transform().set_position({0.02f, 0.78f, 0});
  auto* status_text = status->add_component<ui::ScreenText>();
  status_text->font_size = 12 * u;
  // The label is created without text and handed to the test object.
  engine.create_object("GCTest")->add_component<GCTestObject>()->statusText = status_text;

  engine::GameObject* hint = engine.create_object("StandHint");
  hint->transform().set_position({0.98f, 0.74f, 0});
  auto* hint_text = hint->add_component<ui::ScreenText>();
  // A fixed caption: editing it changes no key.
  hint_text->text = "Space: next car   P: police   1-9, 0: pick";
  hint_text->font_size = 10 * u;
  hint_text->alignment = ui::TextAlign::Right;
}

}  // namespace game::scenes
