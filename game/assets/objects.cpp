/*
 * Assembles scene objects by pairing a mesh with a material in mesh_object(). Trucks, cars, police
 * cars, buses and ramps share the single material of body_material(), while their colours are
 * given to the meshes. The shared_ functions and make_police_car() build a mesh on first request
 * and keep it in a function-local cache for the rest of the program, so later copies reuse it.
 * Buses, ramps and grounds ask for their meshes anew on each call.
 */
#include "game/assets/objects.hpp"

#include <algorithm>
#include <array>
#include <map>

#include "engine/render/renderer.hpp"
#include "game/assets/textures.hpp"

namespace game::assets {
namespace {

engine::GameObject* mesh_object(engine::Engine& engine, const std::string& name, MeshPtr mesh,
                                engine::MaterialPtr material) {
  engine::GameObject* g = engine.create_object(name);
  g->add_component<engine::MeshFilter>(std::move(mesh));
  g->add_component<engine::MeshRenderer>()->set_shared_material(std::move(material));
  return g;
}

// One material for all users: changing its colour or texture changes every object that holds it.
// An object that needs its own look must be given another from lit_material().
const engine::MaterialPtr& body_material() {
  static const engine::MaterialPtr m = lit_material();
  return m;
}

}  // namespace

engine::MaterialPtr lit_material(Color c, std::shared_ptr<engine::Texture> texture) {
  // Asked by listing first, so that a missing file costs no warning: the engine's own shader
  // draws the same.
  engine::ShaderPtr s;
  const auto names = engine::ShaderLibrary::instance().names();
  if (std::find(names.begin(), names.end(), "Diffuse") != names.end()) s = engine::Shader::find("Diffuse");
  if (!s) s = engine::Shader::find("Standard");
  // A new material on each call, so a caller may change the result without touching others.
  auto m = std::make_shared<engine::Material>(s);
  m->name = "Lit";
  m->set_color(c);
  if (texture) m->set_main_texture(std::move(texture));
  return m;
}

const MeshPtr& shared_truck_body(int index) {
  // An empty slot means not built yet. Slots are filled without a lock, so calls have to come from
  // one thread at a time.
  static std::array<MeshPtr, kTruckCount> cache;
  auto& m = cache[static_cast<std::size_t>(std::clamp(index, 0, kTruckCount - 1))];
  if (!m) m = truck_body(index);
  return m;
}

const MeshPtr& shared_truck_wheel(int index) {
  static std::array<MeshPtr, kTruckCount> cache;
  // Clamped before both uses, so the slot and the spec belong to the same truck; -1 counts as 0.
  const int i = std::clamp(index, 0, kTruckCount - 1);
  auto& m = cache[static_cast<std::size_t>(i)];
  if (!m) {
    const TruckSpec& s = truck_spec(i);
    // The rim is halfway between the accent and a light grey: a red of 0.2 in the accent becomes
    // 0.5.
    m = wheel(s.wheel_radius, s.wheel_width, Color::lerp(s.accent, Color(0.8f, 0.8f, 0.82f), 0.5f));
  }
  return m;
}

const MeshPtr& shared_car_body(int paint_index) {
  static std::map<int, MeshPtr> cache;
  // Folds any index into 0 to 7. In C++ -3 % 8 is -3, so 8 is added before the second remainder,
  // giving 5. Paints eight apart share a slot, which relies on car_paint() repeating with the same
  // period. The returned reference stays valid as the map grows, since its nodes do not move.
  auto& m = cache[((paint_index % 8) + 8) % 8];
  if (!m) m = car_body(car_paint(paint_index));
  return m;
}

const MeshPtr& shared_car_body_far(int paint_index) {
  static std::map<int, MeshPtr> cache;
  // Folded in the same way as in shared_car_body(), so the near and far bodies of a car agree in
  // paint.
  auto& m = cache[((paint_index % 8) + 8) % 8];
  if (!m) m = car_body_far(car_paint(paint_index));
  return m;
}

const MeshPtr& shared_car_wheel() {
  static const MeshPtr m = simple_wheel(kCarWheelRadius, 0.22f);
  return m;
}

TruckParts make_truck(engine::Engine& engine, int index) {
  const TruckSpec& spec = truck_spec(index);
  TruckParts parts;
  parts.root = engine.create_object(std::string(spec.name));
  parts.body = mesh_object(engine, "Body", shared_truck_body(index), body_material());
  parts.body->transform().set_parent(&parts.root->transform(), false);
  for (std::size_t i = 0; i < spec.wheels.size(); ++i) {
    engine::GameObject* w = mesh_object(engine, "Wheel " + std::to_string(i), shared_truck_wheel(index),
                                        body_material());
    w->transform().set_parent(&parts.root->transform(), false);
    // Set after parenting, so the position counts from the truck's root. The wheels are added in
    // the spec's order, and parts.wheels[i] belongs to spec.wheels[i].
    w->transform().set_local_position(spec.wheels[i]);
    parts.wheels.push_back(w);
  }
  return parts;
}

engine::GameObject* make_car(engine::Engine& engine, int paint_index) {
  engine::GameObject* car = mesh_object(engine, "Car", shared_car_body(paint_index), body_material());
  // The far mesh is fetched here, so it is built along with the first car of its paint and not
  // when a car first gets far away.
  car->get_component<engine::MeshRenderer>()->lod_levels = {{kCarFarDistance, shared_car_body_far(paint_index)}};
  return car;
}

engine::GameObject* make_police_car(engine::Engine& engine, int paint_index) {
  // The body of the paint's car with a white roof and doors over it, and the light bar.
  static std::map<int, MeshPtr> cache;
  // A reference into the cache: assigning body below is what fills the slot.
  MeshPtr& body = cache[((paint_index % 8) + 8) % 8];
  if (!body) {
    MeshBuilder b;
    // Copies the car's geometry into a new mesh, leaving the shared body as it is for ordinary
    // cars.
    b.mesh(*shared_car_body(paint_index), Vec3(0), Color::white());
    b.box({0, 1.47f, -0.2f}, {1.2f, 0.12f, 0.3f}, Color(0.12f, 0.12f, 0.14f));
    // The two lamps start 1 cm inside the dark base, whose top is at 1.53, so no gap shows between
    // them.
    b.box({-0.32f, 1.58f, -0.2f}, {0.5f, 0.12f, 0.26f}, Color(0.95f, 0.1f, 0.1f));
    b.box({0.32f, 1.58f, -0.2f}, {0.5f, 0.12f, 0.26f}, Color(0.1f, 0.3f, 1.0f));
    // The step of 2 visits -1 and 1 only, one panel for each side.
    for (int side = -1; side <= 1; side += 2) b.box({side * 0.905f, 0.62f, 0.1f}, {0.02f, 0.42f, 1.6f}, Color::white());
    body = b.build("Police Car");
  }
  return mesh_object(engine, "Police Car", body, body_material());
}

engine::GameObject* make_bus(engine::Engine& engine, Color paint) {
  engine::GameObject* bus = mesh_object(engine, "Bus", bus_body(paint), body_material());
  for (float z : {3.8f, -3.6f})
    for (float x : {-1.1f, 1.1f}) {
      engine::GameObject* w = mesh_object(engine, "Bus Wheel", wheel(0.5f, 0.3f, Color(0.6f, 0.6f, 0.62f)),
                                          body_material());
      w->transform().set_parent(&bus->transform(), false);
      // The height equals the wheel's radius of 0.5, so the tyres touch y = 0 of the bus.
      w->transform().set_local_position({x, 0.5f, z});
    }
  return bus;
}

engine::GameObject* make_ramp(engine::Engine& engine, float width, float length, float height) {
  return mesh_object(engine, "Ramp", ramp(width, length, height), body_material());
}

engine::GameObject* make_ground(engine::Engine& engine, float size_x, float size_z) {
  // The texture is made once and shared by all grounds, while each ground gets a material of its
  // own.
  static const auto sand_texture = sand();
  return mesh_object(engine, "Ground", ground(size_x, size_z), lit_material(Color::white(), sand_texture));
}

}  // namespace game::assets
