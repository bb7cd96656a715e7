/*
 * Builds a playable physics scene in one pass, leaving the later action to the components it
 * attaches. Two helpers assemble a box or a ball, and the scene builder places them, adds bodies
 * and behaviours, and fills in the references those behaviours need. Two factories are handed over
 * as callables instead of being run here: one makes a crate's debris, the other a ball to throw.
 * Both take the engine as an argument and capture nothing, so they don't depend on the builder's
 * locals after it has returned.
 */
#include <string>

#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/label.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/shapes.hpp"
#include "game/common/layers.hpp"
#include "game/common/text_choice.hpp"
#include "game/crush/kit_car.hpp"
#include "game/crush/test_props.hpp"
#include "game/scenes/detail/kit_test_scenes.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::Vec3;

// The one `size` feeds both collider and mesh, so what is seen and what is hit stay the same. No
// rigid body is added: the ground and crates stay that way, while planks, the test car and the
// push boxes get theirs from the caller. The colour goes into the mesh, so the material needs
// none.
engine::GameObject* solid(engine::Engine& e, const std::string& name, const Vec3& at, const Vec3& size, Color c,
                          int layer) {
  engine::GameObject* g = e.create_object(name);
  g->layer = layer;
  g->transform().set_position(at);
  g->add_component<engine::BoxCollider>()->set_size(size);
  g->add_component<engine::MeshFilter>(assets::box(size, c));
  g->add_component<engine::MeshRenderer>()->set_shared_material(assets::lit_material());
  return g;
}

// Unlike the box helper, this one adds a body and puts the colour in the material, since the
// sphere mesh takes just a radius. No position is set; that is left to whoever receives the ball.
engine::GameObject* ball(engine::Engine& e, const std::string& name, float radius, float mass, Color c) {
  engine::GameObject* g = e.create_object(name);
  g->layer = layer::Ground;
  g->add_component<engine::SphereCollider>()->set_radius(radius);
  auto* body = g->add_component<engine::Rigidbody>();
  body->set_mass(mass);
  g->add_component<engine::MeshFilter>(engine::meshes::sphere(radius));
  g->add_component<engine::MeshRenderer>()->set_shared_material(assets::lit_material(c));
  return g;
}

// The broken crate: its planks, falling apart.
engine::GameObject* broken_crate(engine::Engine& e) {
  engine::GameObject* root = e.create_object("BrokenCrate");
  // The index serves as an angle in radians, so planks stand about 57 degrees apart on a 0.3 ring
  // while climbing 0.15 each. Plank 5 ends at height 0.75, within the 0.9 of the whole crate,
  // tilted by 50, 300 and 100 degrees.
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i);
    engine::GameObject* plank = solid(e, "Plank", Vec3(0), {0.9f, 0.08f, 0.2f}, Color(0.6f, 0.42f, 0.22f),
                                      layer::Ground);
    // Parent first, then local values: the offsets count from the root, so the pile can be placed
    // by moving the root.
    plank->transform().set_parent(&root->transform(), false);
    plank->transform().set_local_position({0.3f * std::sin(a), 0.15f * a, 0.3f * std::cos(a)});
    plank->transform().set_local_euler_angles({10 * a, 60 * a, 20 * a});
    // Each plank has its own body and the root has none, which lets the pieces separate.
    plank->add_component<engine::Rigidbody>()->set_mass(3);
  }
  return root;
}

}  // namespace

void build_destruction_test(engine::Engine& e) {
  // Centred at -0.5 and 1 thick, the slab has its top at y = 0, the level the other heights here
  // are measured from.
  solid(e, "Ground", {0, -0.5f, 10}, {60, 1, 80}, Color(0.42f, 0.4f, 0.36f), layer::Ground);

  // Three kit cars, undamaged, medium and heavy, turned a little toward the camera.
  const KitCarDamage damage[3] = {KitCarDamage::None, KitCarDamage::Medium, KitCarDamage::Heavy};
  for (int i = 0; i < 3; ++i) {
    KitCarOptions o;
    o.position = {-4.5f + 4.5f * static_cast<float>(i), 0.05f, 5};
    o.rotation = engine::math::euler(0, 200, 0);
    o.pressures = kit_car_pressures(damage[i]);
    o.brokenGlassLifeTime = 8;
    build_kit_destruction_car(e, o);
  }

  // Breakable crates, each under one of the test's spheres.
  ActivateTest* spheres = e.create_object("ActivateTest")->add_component<ActivateTest>();
  // Entry i pairs with the object named "Sphere" plus i + 1, so the order here must follow the
  // field numbers.
  engine::Ref<engine::Rigidbody>* slots[5] = {&spheres->sphere1, &spheres->sphere2, &spheres->sphere3,
                                              &spheres->sphere4, &spheres->sphere5};
  for (int i = 0; i < 5; ++i) {
    const float x = -8.0f + 4.0f * static_cast<float>(i);
    // Half of 0.9 is 0.45, so the crate rests exactly on the ground.
    engine::GameObject* crate = solid(e, "Crate", {x, 0.45f, 14}, {0.9f, 0.9f, 0.9f}, Color(0.7f, 0.5f, 0.28f),
                                      layer::Ground);
    // The function itself is stored, not a built pile, so no debris exists while the scene is
    // being set up.
    crate->add_component<Hit>()->DestroyedObject = broken_crate;
    engine::GameObject* s = ball(e, "Sphere" + std::to_string(i + 1), 0.35f, 40, Color(0.85f, 0.85f, 0.9f));
    s->transform().set_position({x, 5, 14});
    auto* body = s->get_component<engine::Rigidbody>();
    // Kinematic bodies ignore gravity, so the sphere hangs at y = 5 above its crate until this
    // flag is cleared.
    body->set_is_kinematic(true);
    *slots[i] = body;
  }

  // The light test car: 50 N m at its rear wheels moves it.
  engine::GameObject* test_car = solid(e, "TestCar", {-6.5f, 0.6f, 3}, {1.0f, 0.3f, 1.6f}, Color(0.9f, 0.75f, 0.1f),
                                       layer::Vehicle);
  {
    auto* body = test_car->add_component<engine::Rigidbody>();
    body->set_mass(60);
    // The hull reaches 0.15 below its centre, so this puts the centre of mass just under its
    // floor, which makes the car harder to tip.
    body->set_center_of_mass({0, -0.2f, 0});
    auto* t = test_car->add_component<test>();
    // `wheels` and `at` share an index: left is -x and front is +z. Reordering one without the
    // other would assign a wheel to the wrong corner.
    engine::Ref<engine::WheelCollider>* wheels[4] = {&t->FL, &t->FR, &t->RL, &t->RR};
    const Vec3 at[4] = {{-0.5f, 0, 0.6f}, {0.5f, 0, 0.6f}, {-0.5f, 0, -0.6f}, {0.5f, 0, -0.6f}};
    for (int i = 0; i < 4; ++i) {
      engine::GameObject* w = e.create_object("TestWheel");
      w->layer = layer::Vehicle;
      w->transform().set_parent(&test_car->transform(), false);
      w->transform().set_local_position(at[i]);
      auto* wc = w->add_component<engine::WheelCollider>();
      wc->settings.radius = 0.22f;
      wc->settings.mass = 5;
      wc->settings.suspension_distance = 0.15f;
      wc->settings.suspension_spring = {4000, 400, 0.5f};
      *wheels[i] = wc;
      engine::GameObject* tyre = e.create_object("TestTyre");
      tyre->transform().set_parent(&w->transform(), false);
      // The visible tyre sits 0.12 below the wheel object, inside the 0.15 of suspension travel.
      // Its mesh radius repeats the collider's 0.22, so change both together.
      tyre->transform().set_local_position({0, -0.12f, 0});
      tyre->add_component<engine::MeshFilter>(assets::simple_wheel(0.22f, 0.12f));
      tyre->add_component<engine::MeshRenderer>()->set_shared_material(assets::lit_material());
    }
  }
  e.create_object("resetCar")->add_component<resetCar>()->target = test_car->transform();

  // Boxes that a click pushes back (their gravity comes on with the push).
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* box = solid(e, "ForceBox", {7.5f + 2.3f * static_cast<float>(i), 1.6f, 10}, {1, 1, 1},
                                    Color(0.3f, 0.7f, 0.9f), layer::Ground);
    box->transform().set_euler_angles({0, 180, 0});  // backward is toward +z, away from the camera
    auto* body = box->add_component<engine::Rigidbody>();
    body->set_mass(20);
    // Without gravity the box floats with its underside at y = 1.1 until it is pushed.
    body->set_use_gravity(false);
    box->add_component<Force>();
  }

  engine::GameObject* sun = e.create_object("Sun");
  sun->transform().set_euler_angles({50, 20, 0});
  sun->add_component<engine::Light>()->intensity = 1.15f;
  engine::GameObject* cam_object = e.create_object("Main Camera");
  cam_object->tag = "MainCamera";
  cam_object->transform().set_position({0, 5.5f, -7});
  // Must follow the position call, because the aim is worked out from where the camera stands at
  // that moment.
  cam_object->transform().look_at(Vec3(0, 0.8f, 12));
  auto* cam = cam_object->add_component<engine::Camera>();
  cam->field_of_view = 55;
  cam->far_clip_plane = 300;
  cam->clear_flags = engine::CameraClearFlags::SolidColor;
  cam->background_color = Color(0.6f, 0.74f, 0.88f, 1);
  // The thrower throws from the camera along its view ("Fire1": left control or the mouse).
  auto* thrower = cam_object->add_component<Throw>();
  thrower->throwPower = 22;
  // Every call builds a new ball, smaller and lighter than the hanging spheres: 0.25 and 25
  // against 0.35 and 40.
  thrower->ball = [](engine::Engine& eng) { return ball(eng, "ThrownBall", 0.25f, 25, Color(0.9f, 0.3f, 0.2f)); };

  // The language is read once while building, so a later change of the preference doesn't alter
  // this help line.
  const bool is_arabic = arabic(engine::prefs());
  engine::ui::UiRootParts ui = engine::ui::make_ui_root(e);
  auto* help = engine::ui::add_widget<engine::ui::Label>(ui.parent(), "Help");
  help->anchor_to(engine::ui::Anchor::Bottom, {0, 24});
  show_keys_help(*help, {1200, 34}, is_arabic,
                 "Arrows: test car   R: reset it   Ctrl or click: throw a ball   click a blue box: push",
                 "الأسهم: سيارة الاختبار   R: إعادتها   Ctrl أو نقرة: رمي كرة   انقر صندوقا أزرق: دفعه");
}

}  // namespace game::scenes
