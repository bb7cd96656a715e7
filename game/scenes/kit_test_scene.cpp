/*
 * Builds a test track for the kit's car: a road with dipping boards and a hovering box, the car, a
 * camera that follows it, and on-screen controls. Touch and keyboard meet in the same components:
 * KitKeys calls KeyHold on the pedals and OnClicked on the dashboard buttons, and a click on a
 * dashboard button runs that same OnClicked. Order matters in the build: the skid marks come
 * before the car, the car before the camera and dashboard that point at it, and the buttons before
 * the wheel, the button set and KitKeys that collect them.
 */
#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/shapes.hpp"
#include "game/common/layers.hpp"
#include "game/common/text_choice.hpp"
#include "game/scenes/detail/kit_test_scenes.hpp"
#include "game/truck/kit_controls.hpp"
#include "game/truck/kit_drive_car.hpp"
#include "game/truck/kit_rules.hpp"
#include "game/truck/physics_props.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::KeyCode;
using engine::Vec3;

// Behind and above the car, looking at it, smoothed.
class KitFollowCamera final : public engine::Behaviour {
 public:
  // May come back null once the car is gone; the camera then stays where it last was.
  engine::TransformRef target;
  float distance = 9, height = 3.5f;
  void late_update() override {
    const engine::Transform* t = target.get();
    if (!t) return;
    // Only the heading counts. With the vertical part dropped, a car that pitches over a board
    // does not swing the camera up or down. A car pointing straight up leaves a vector of almost
    // no length, which cannot be normalized, so +z stands in for it.
    Vec3 back = t->forward();
    back.y = 0;
    if (glm::length(back) < 1e-3f) back = Vec3(0, 0, 1);
    back = glm::normalize(back);
    // For a car at the origin heading along +z this gives (0, 3.5, -9).
    const Vec3 want = t->position() - back * distance + Vec3(0, height, 0);
    // The share of the remaining way covered this frame: about 0.067 at 60 frames a second. From a
    // frame of 0.25 s upwards it is capped at 1, so a long stall lands the camera on the wanted
    // point instead of past it.
    const float k = std::min(1.0f, 4 * engine::Time::delta_time());
    transform().set_position(transform().position() + (want - transform().position()) * k);
    transform().look_at(t->position() + Vec3(0, 0.8f, 0));
  }
};

// Desktop keys press the kit's buttons: the arrows or W/A/D the gas and the wheel's halves, space
// the handbrake, shift the nitrous, E and Q the gear buttons, I the engine button.
class KitKeys final : public engine::Behaviour {
 public:
  // One on-screen button and the keys that hold it down; any one of the keys is enough.
  struct Hold {
    engine::Ref<TorkUIController> button;
    std::vector<KeyCode> keys;
  };
  std::vector<Hold> holds;
  engine::Ref<Tork_UIDashboardButton> gearUp, gearDown, start;
  void update() override {
    using engine::Input;
    for (Hold& h : holds) {
      // The keys are merged before the one call to KeyHold. A call for each key would let an idle
      // W report a release while the up arrow is still down. The call is made on every frame, with
      // false as well, so that letting go is passed on too.
      bool held = false;
      for (KeyCode k : h.keys) held = held || Input::key(k);
      if (TorkUIController* b = h.button.get()) b->KeyHold(held);
    }
    // These react to the frame in which the key goes down, so holding E shifts one gear and not
    // one per frame. The references are tested first because a button may be unset or gone.
    if (Input::key_down(KeyCode::E) && gearUp) gearUp->OnClicked();
    if (Input::key_down(KeyCode::Q) && gearDown) gearDown->OnClicked();
    if (Input::key_down(KeyCode::I) && start) start->OnClicked();
  }
};

// Makes a coloured box whose collider and mesh take the same size, so what is seen is what is hit.
// The position is the middle of the box: to put a top face at y = 0, a box 1 m high goes at y =
// -0.5, as the road does.
engine::GameObject* solid(engine::Engine& e, const char* name, const Vec3& at, const Vec3& size, Color c, int layer) {
  engine::GameObject* g = e.create_object(name);
  g->layer = layer;
  g->transform().set_position(at);
  g->add_component<engine::BoxCollider>()->set_size(size);
  g->add_component<engine::MeshFilter>(assets::box(size, c));
  g->add_component<engine::MeshRenderer>()->set_shared_material(assets::lit_material());
  return g;
}

// Makes a button with its caption as a child label of the same size. It does nothing when pressed
// until the caller adds a controller or a click handler.
engine::ui::Button* kit_button(engine::Transform& parent, const std::string& name, const std::string& caption,
                               engine::Vec2 at, engine::Vec2 size, Color color) {
  auto* b = engine::ui::add_widget<engine::ui::Button>(parent, name, at);
  b->size = size;
  b->color = color;
  b->normal_color = Color(0.8f, 0.8f, 0.8f, 0.85f);
  b->pressed_color = Color::white();
  b->pressed_scale = 0.92f;
  auto* l = engine::ui::add_widget<engine::ui::Label>(b->transform(), name + " Caption");
  l->set_text(caption);
  // Arabic captions (their first letter in the Arabic block) are shaped for display.
  const auto lead = caption.empty() ? 0u : static_cast<unsigned char>(caption[0]);
  if (lead >= 0xD8 && lead <= 0xDB) l->arabic_form = engine::text::ArabicForm::Default;
  l->font_size = 24;
  l->bold = true;
  l->effect = engine::ui::TextEffect::Outline;
  l->effect_color = Color(0, 0, 0, 0.7f);
  l->size = size;
  l->depth = 1;
  return b;
}

// The text is left empty here; the label is handed to the dashboard inputs.
engine::ui::Label* readout(engine::Transform& parent, const char* name, engine::Vec2 at) {
  auto* l = engine::ui::add_widget<engine::ui::Label>(parent, name, at);
  l->size = {180, 40};
  l->font_size = 26;
  l->bold = true;
  l->effect = engine::ui::TextEffect::Outline;
  l->effect_color = Color(0, 0, 0, 0.8f);
  return l;
}

}  // namespace

void build_kit_test(engine::Engine& e) {
  // The kit's buttons drive the car (a class-wide kit setting, as the kit keeps it).
  Tork_Settings::controllerType = Tork_Settings::ControllerType::Mobile;
  Tork_Settings::useSteeringWheelForSteering = true;
  Tork_Settings::useAccelerometerForSteering = false;

  // The road: 100 m tiles along +z on the layer "Ground".
  for (int i = 0; i < 4; ++i) {
    // The tile centres lie at z = -50, 50, 150 and 250, so the road runs without a gap from -100
    // to 300, with its surface at y = 0.
    solid(e, "Road", {0, -0.5f, -50.0f + 100.0f * static_cast<float>(i)}, {24, 1, 100}, Color(0.36f, 0.36f, 0.38f),
          layer::Ground);
  }
  // Each dash is 4 m long and 1 cm thick and rests on the road, which keeps its top clear of the
  // surface. The collider that solid() adds is switched off so that the wheels do not feel the
  // edge.
  for (int i = 0; i < 40; ++i)
    solid(e, "Line", {0, 0.005f, -45.0f + 10.0f * static_cast<float>(i)}, {0.25f, 0.01f, 4}, Color(0.95f, 0.9f, 0.5f),
          layer::Ground)
        ->get_component<engine::BoxCollider>()
        ->set_enabled(false);
  // Boards across the road that dip while something touches them.
  for (float z : {28.0f, 40.0f, 52.0f}) {
    // The board's underside is level with the road and its top 8 cm above it, a low step for the
    // wheels.
    engine::GameObject* board = solid(e, "Board", {0, 0.04f, z}, {5, 0.08f, 0.7f}, Color(0.62f, 0.45f, 0.25f),
                                      layer::Ground);
    board->add_component<SpringDown>();
  }
  // A box held to its height: without gravity, and keeping no velocity along its own up axis, it
  // hovers where it is; a push moves it only sideways.
  {
    engine::GameObject* box = solid(e, "HoverBox", {5, 1.6f, 34}, {1.2f, 1.2f, 1.2f}, Color(0.85f, 0.25f, 0.2f),
                                    layer::Ground);
    auto* body = box->add_component<engine::Rigidbody>();
    body->set_mass(60);
    body->set_use_gravity(false);
    // With no spin allowed, a hit cannot tip the box. Its own up axis therefore stays vertical,
    // and holding the motion along that axis means holding the height.
    body->set_max_angular_velocity(0);
    auto* c = box->add_component<ConstrainMotion>();
    // Sideways motion is released on both axes, which leaves the up axis as the one that is held.
    c->xMotion = false;
    c->zMotion = false;
  }

  Tork_Skidmarks* marks = add_skidmarks(e);
  const KitDriveCar car = build_kit_drive_car(e, {.position = {0, 0.2f, 0}, .skidmarks = marks});
  car.controller->canControl = true;

  engine::GameObject* sun = e.create_object("Sun");
  sun->transform().set_euler_angles({50, 30, 0});
  sun->add_component<engine::Light>()->intensity = 1.1f;
  engine::GameObject* cam_object = e.create_object("Main Camera");
  cam_object->tag = "MainCamera";
  // Close to the point KitFollowCamera aims for at the start, (0, 3.7, -9) with the car at y =
  // 0.2, so the view does not sweep in from afar.
  cam_object->transform().set_position({0, 4, -9});
  auto* cam = cam_object->add_component<engine::Camera>();
  cam->field_of_view = 55;
  cam->far_clip_plane = 500;
  cam->clear_flags = engine::CameraClearFlags::SolidColor;
  cam->background_color = Color(0.55f, 0.72f, 0.9f, 1);
  cam_object->add_component<KitFollowCamera>()->target = car.root->transform();

  // The kit's controls.
  const bool is_arabic = arabic(engine::prefs());
  engine::ui::UiRootParts ui = engine::ui::make_ui_root(e);
  // Three groups, so that the controls keep to their own corner or edge when the screen changes
  // shape.
  engine::Transform& left =
      engine::ui::add_anchor_group(ui.parent(), "KitLeft", engine::ui::Anchor::BottomLeft)->transform();
  engine::Transform& right =
      engine::ui::add_anchor_group(ui.parent(), "KitRight", engine::ui::Anchor::BottomRight)->transform();
  engine::Transform& top = engine::ui::add_anchor_group(ui.parent(), "KitTop", engine::ui::Anchor::Top)->transform();

  // Puts the controller on the button's own object and returns it, since the wheel, the button set
  // and KitKeys all work with the controller and not with the button.
  auto pedal = [](engine::ui::Button* b) { return b->game_object().add_component<TorkUIController>(); };
  TorkUIController* gas = pedal(kit_button(right, "Gas", choose_text(is_arabic, "GAS", "وقود"), {570, -280}, {140, 140},
                                           Color(0.12f, 0.65f, 0.18f, 1)));
  TorkUIController* handbrake = pedal(kit_button(right, "Handbrake", choose_text(is_arabic, "HAND", "فرامل"),
                                                 {420, -320}, {120, 80}, Color(0.7f, 0.55f, 0.1f, 1)));
  TorkUIController* nos = pedal(kit_button(right, "NOS", choose_text(is_arabic, "NOS", "نيترو"), {420, -220}, {120, 80},
                                           Color(0.2f, 0.45f, 0.9f, 1)));
  TorkUIController* steer_left = pedal(
      kit_button(left, "SteerLeft", "\u25C0", {-580, -300}, {120, 120}, Color(0.25f, 0.27f, 0.33f, 1)));
  TorkUIController* steer_right = pedal(
      kit_button(left, "SteerRight", "\u25B6", {-440, -300}, {120, 120}, Color(0.25f, 0.27f, 0.33f, 1)));
  // The wheel takes the two steering halves as its input, and the button set below takes the wheel
  // in turn.
  auto* wheel = e.create_object("SteeringWheel")->add_component<Tork_SteeringWheel>();
  wheel->left = steer_left;
  wheel->right = steer_right;
  auto* buttons = e.create_object("Tork_MobileButtons")->add_component<Tork_MobileButtons>();
  buttons->gasButton = gas;
  buttons->handbrakeButton = handbrake;
  buttons->NOSButton = nos;
  buttons->steeringWheel = wheel;

  // The dashboard: the readouts, then its buttons.
  auto* dash = e.create_object("Tork_DashboardInputs")->add_component<Tork_DashboardInputs>();
  dash->RPMLabel = readout(top, "RPM", {-200, 320});
  dash->KMHLabel = readout(top, "KMH", {0, 320});
  dash->GearLabel = readout(top, "Gear", {200, 320});
  dash->carController = car.controller;
  using Kind = Tork_UIDashboardButton::ButtonType;
  // Makes a button together with its dashboard component. The component is returned so that
  // KitKeys can press it as well.
  auto dash_button = [&](engine::Transform& parent, const char* name, const std::string& caption, engine::Vec2 at,
                         Kind kind, Color color) {
    engine::ui::Button* b = kit_button(parent, name, caption, at, {110, 70}, color);
    auto* d = b->game_object().add_component<Tork_UIDashboardButton>();
    d->_buttonType = kind;
    d->button = b;
    // The click handler keeps a checked reference instead of the bare pointer: if the component is
    // destroyed before the button's handler runs, the click does nothing.
    engine::Ref<Tork_UIDashboardButton> ref(d);
    b->add_on_click([ref] {
      if (Tork_UIDashboardButton* x = ref.get()) x->OnClicked();
    });
    return d;
  };
  auto* gear_up = dash_button(right, "GearUp", choose_text(is_arabic, "GEAR +", "غيار +"), {570, -30}, Kind::GearUp,
                              Color(0.85f, 0.85f, 0.9f, 1));
  auto* gear_down = dash_button(right, "GearDown", choose_text(is_arabic, "GEAR -", "غيار -"), {570, -110},
                                Kind::GearDown, Color(0.85f, 0.85f, 0.9f, 1));
  auto* start = dash_button(left, "Start", choose_text(is_arabic, "ENGINE", "المحرك"), {-580, -150}, Kind::Start,
                            Color(0.8f, 0.3f, 0.25f, 1));
  // The results for the lights and ABS are dropped because no key is tied to them.
  dash_button(left, "Lights", choose_text(is_arabic, "LIGHTS", "الأضواء"), {-460, -150}, Kind::Headlights,
              Color(0.9f, 0.85f, 0.5f, 1));
  dash_button(left, "ABS", "ABS", {-580, -70}, Kind::ABS, Color(0.6f, 0.8f, 0.6f, 1));

  auto* keys = e.create_object("KitKeys")->add_component<KitKeys>();
  // Space, the down arrow and S all hold the handbrake.
  keys->holds = {{gas, {KeyCode::UpArrow, KeyCode::W}},
                 {handbrake, {KeyCode::Space, KeyCode::DownArrow, KeyCode::S}},
                 {nos, {KeyCode::LeftShift}},
                 {steer_left, {KeyCode::LeftArrow, KeyCode::A}},
                 {steer_right, {KeyCode::RightArrow, KeyCode::D}}};
  keys->gearUp = gear_up;
  keys->gearDown = gear_down;
  keys->start = start;

  auto* help = engine::ui::add_widget<engine::ui::Label>(top, "Help", {0, 270});
  show_keys_help(*help, {1100, 34}, is_arabic,
                 "Arrows: gas and steering   Space: handbrake   Shift: nitro   E / Q: gear up / down",
                 "الأسهم: الوقود والتوجيه   مسافة: فرامل اليد   شفت: نيترو   E / Q: رفع وخفض الغيار");
}

// Styles a label that already exists and fills in the text of the chosen language. The Arabic form
// is set only for Arabic, so an English label keeps the form it came with.
void show_keys_help(engine::ui::Label& help, engine::Vec2 size, bool is_arabic, std::string_view english,
                    std::string_view arabic_text) {
  help.size = size;
  help.font_size = 20;
  help.effect = engine::ui::TextEffect::Outline;
  help.effect_color = Color(0, 0, 0, 0.8f);
  help.set_text(choose_text(is_arabic, english, arabic_text));
  if (is_arabic) help.arabic_form = engine::text::ArabicForm::Default;
}

}  // namespace game::scenes
