/*
 * Assembles a drivable-looking car out of engine objects and wires its destruction components to
 * one another. The root carries the rigid body and the settings menu, and the body mesh under it
 * holds one pressure per channel. That body object, called the hub, is handed to the hood, trunk,
 * doors, interior, glass, tyres and moving colliders as their source of shape, so it has to be
 * built before them. Broken panes and fallen mirrors are passed on as templates, functions that
 * build their object only when called. The caller gets plain pointers to the main components.
 */
#include "game/crush/kit_car.hpp"

#include <string>

#include "engine/render/renderer.hpp"
#include "game/assets/kit_car_meshes.hpp"
#include "game/assets/objects.hpp"
#include "game/common/layers.hpp"
#include "game/crush/lifetimes.hpp"

namespace game {

using engine::Vec3;
namespace kc = assets::kit_car;
using namespace shape_kit;

// Starts from zero in every channel and sets only the ones named, so None gives an undamaged body
// and an unnamed channel stays at 0. Medium, for example, leaves Back at 0 while Heavy puts it at
// 110. The result is meant for KitCarOptions::pressures.
shape_kit::BodyWeights kit_car_pressures(KitCarDamage damage) {
  BodyWeights p{};
  // Indexing by the enum value keeps the presets independent of the order in which the channels
  // are declared.
  auto set = [&p](Channel c, float v) { p[static_cast<std::size_t>(c)] = v; };
  switch (damage) {
    case KitCarDamage::None:
      break;
    case KitCarDamage::Medium:
      set(Front, 22);
      set(SideFL, 5);
      set(DoorL, 6);
      set(Top, 6);
      set(BackR, 5);
      break;
    case KitCarDamage::Heavy:
      set(Front, 60);
      set(FrontL, 92);
      set(SideFR, 85);
      set(DoorL, 30);
      set(DoorR, 28);
      set(Top, 25);
      set(SideBackL, 55);
      set(Back, 110);
      set(BackL, 50);
      set(BackR, 95);
      break;
  }
  return p;
}

namespace {

// Creates an object under `parent`, with `at` in the parent's space. The position is written after
// the parenting, so it is read as an offset from the parent and not from the world origin.
engine::GameObject* child(engine::Engine& e, const std::string& name, engine::Transform& parent,
                          const Vec3& at = Vec3(0)) {
  engine::GameObject* g = e.create_object(name);
  g->transform().set_parent(&parent, false);
  g->transform().set_local_position(at);
  return g;
}

// Adds a skinned renderer and then the mesh script `Mesh` to a new child at the parent's origin.
// The renderer and its mesh are in place before the script is added. `Mesh` can be any component
// with a `car` field, which is why one helper serves the body, hood, trunk, doors, dashboard and
// seats.
template <class Mesh>
Mesh* shape_mesh(engine::Engine& e, const char* name, engine::Transform& parent, const engine::MeshPtr& mesh,
                 engine::GameObject* car) {
  engine::GameObject* g = child(e, name, parent);
  auto* r = g->add_component<engine::SkinnedMeshRenderer>();
  r->set_shared_mesh(mesh);
  r->set_shared_material(assets::lit_material());
  Mesh* m = g->add_component<Mesh>();
  m->car = car;
  return m;
}

// The rigid counterpart of shape_mesh: a plain filter and renderer, for parts that keep their
// shape such as mirrors, panes and tyres.
engine::GameObject* drawn(engine::Engine& e, const std::string& name, engine::Transform& parent, const Vec3& at,
                          const engine::MeshPtr& mesh) {
  engine::GameObject* g = child(e, name, parent, at);
  g->add_component<engine::MeshFilter>(mesh);
  g->add_component<engine::MeshRenderer>()->set_shared_material(assets::lit_material());
  return g;
}

// A broken pane: its shards, falling, gone after the lifetime the breaker gives it.
engine::Template broken_glass(Vec3 size) {
  // `size` is captured by value because the template outlives this call and runs when something
  // breaks.
  return [size](engine::Engine& e) {
    engine::GameObject* g = e.create_object("BrokenGlass");
    g->layer = layer::Ground;
    auto* body = g->add_component<engine::Rigidbody>();
    body->set_mass(2);
    // Panes are thin, so every side of the box is kept at 0.05 or more. A door window 0.03 thick
    // gets a collider 0.05 thick, while its 0.34 and 0.9 stay as they are.
    g->add_component<engine::BoxCollider>()->set_size(glm::max(size, Vec3(0.05f)));
    const int n = 5;
    for (int i = 0; i < n; ++i) {
      // Spreads the shard centres evenly about the middle: for n = 5, f runs -0.4, -0.2, 0, 0.2,
      // 0.4. On a pane 0.9 long that puts them from -0.36 to 0.36, inside its edges. The height
      // uses only 0.6 of f, and the angles below grow with i so that the shards do not lie
      // parallel.
      const float f = (static_cast<float>(i) + 0.5f) / n - 0.5f;
      drawn(e, "Shard", g->transform(), Vec3(f * size.x, f * size.y * 0.6f, f * size.z), assets::kit_car_meshes().shard)
          ->transform()
          .set_local_euler_angles({30.0f * static_cast<float>(i), 50.0f * static_cast<float>(i), 0});
    }
    g->add_component<BrokenWindowLifeTime>();
    return g;
  };
}

// A loose mirror with its own body and collider, separate from the one drawn on the door. Unlike
// broken glass it carries no lifetime component.
engine::Template fallen_mirror() {
  return [](engine::Engine& e) {
    engine::GameObject* g = e.create_object("FallenMirror");
    g->layer = layer::Ground;
    g->add_component<engine::Rigidbody>()->set_mass(1);
    g->add_component<engine::BoxCollider>()->set_size({0.12f, 0.12f, 0.16f});
    g->add_component<engine::MeshFilter>(assets::kit_car_meshes().mirror);
    g->add_component<engine::MeshRenderer>()->set_shared_material(assets::lit_material());
    return g;
  };
}

}  // namespace

// Builds from the root downwards, because the later parts take pointers to the root and to the
// hub. Part positions are in the root's space, so `o.position` and `o.rotation` place the whole
// car.
KitCar build_kit_destruction_car(engine::Engine& e, const KitCarOptions& o) {
  const assets::KitCarMeshes& m = assets::kit_car_meshes();
  KitCar out;
  engine::GameObject* root = e.create_object("KitCar");
  root->layer = layer::Crushable;
  root->transform().set_position_and_rotation(o.position, o.rotation);
  out.root = root;
  auto* rb = root->add_component<engine::Rigidbody>();
  rb->set_mass(1100);
  // Set by hand on the centre line, 0.45 above the root's origin, instead of being left to follow
  // from the colliders added further down.
  rb->set_center_of_mass({0, 0.45f, 0});
  out.menu = root->add_component<CarDestructionMenu>();
  out.menu->bodySensitivity = o.bodySensitivity;
  out.menu->destroyableTire = o.destroyableTire;
  out.menu->brokenGlassLifeTime = o.brokenGlassLifeTime;
  engine::Transform& t = root->transform();

  out.body = shape_mesh<MeshShapeValue>(e, "Body", t, m.body, root);
  // Copies the preset channel by channel. The index into `o.pressures` is the channel's enum
  // value, the same one kit_car_pressures writes with.
  for (int i = 0; i < kChannels; ++i)
    out.body->pressure(static_cast<Channel>(i)) = o.pressures[static_cast<std::size_t>(i)];
  // The followers, glass, tyres and colliders below refer to the body through this object, not
  // through the `MeshShapeValue` pointer.
  engine::GameObject* hub = &out.body->game_object();

  out.hood = shape_mesh<HoodMeshScript>(e, "Hood", t, m.hood, root);
  auto* hood_f = out.hood->game_object().add_component<MovalPartsDeformation>();
  hood_f->car = root;
  hood_f->ShapeObject = &out.hood->game_object();
  hood_f->BodyShapeObject = hub;

  out.trunk = shape_mesh<TrunkMeshScript>(e, "Trunk", t, m.trunk, root);
  auto* trunk_f = out.trunk->game_object().add_component<TrunkMovalPartsDeformation>();
  trunk_f->car = root;
  trunk_f->ShapeObject = &out.trunk->game_object();
  trunk_f->BodyShapeObject = hub;
  trunk_f->topCollider = true;
  trunk_f->rearCollider = true;

  out.door_left = shape_mesh<LeftDoorMeshScript>(e, "DoorL", t, m.door_left, root);
  out.door_right = shape_mesh<RightDoorMeshScript>(e, "DoorR", t, m.door_right, root);
  // Both doors are wired by one pass each, with side 0 on the left and side 1 on the right.
  for (int side = 0; side < 2; ++side) {
    // Only the left places are stored. Multiplying x by s mirrors them across the car's centre
    // line, while y and z are shared by both sides.
    const float s = side == 0 ? 1.0f : -1.0f;
    engine::GameObject* door = side == 0 ? &out.door_left->game_object() : &out.door_right->game_object();
    const Vec3 mirror_at(kc::kMirrorLeft.x * s, kc::kMirrorLeft.y, kc::kMirrorLeft.z);
    const Vec3 window_at(kc::kDoorWindowLeft.x * s, kc::kDoorWindowLeft.y, kc::kDoorWindowLeft.z);
    engine::GameObject* mirror = drawn(e, side == 0 ? "MirrorL" : "MirrorR", t, mirror_at, m.mirror);
    // The right mirror uses the left one's mesh, so it is flipped on x to face the other way. The
    // door window mesh is used unflipped on both sides.
    if (side == 1) mirror->transform().set_local_scale({-1, 1, 1});
    engine::GameObject* window = drawn(e, side == 0 ? "WindowL" : "WindowR", t, window_at, m.door_window);
    // The two door components name their mirror template differently, so that field is set in its
    // own branch. What they have in common is set through the base pointer after it.
    KitDoorFollower* f = nullptr;
    if (side == 0) {
      auto* l = door->add_component<DoorLMovalPartsDeformation>();
      l->mirrorL = fallen_mirror();
      f = l;
    } else {
      auto* r = door->add_component<DoorRMovalPartsDeformation>();
      r->mirrorR = fallen_mirror();
      f = r;
    }
    f->car = root;
    f->ShapeObject = door;
    f->BodyShapeObject = hub;
    f->actualMirror = mirror;
    f->window = window;
    f->brokenGlass = broken_glass({0.03f, 0.34f, 0.9f});
  }

  auto* dash = shape_mesh<DashboardScript>(e, "Dashboard", t, m.dashboard, root);
  // The dashboard and seats need only the car and the hub; no follower component is added to them.
  dash->body = hub;
  auto* seats = shape_mesh<SeatsScript>(e, "Seats", t, m.seats, root);
  seats->body = hub;

  // Glass.
  engine::GameObject* glass_holder = child(e, "Glass", t);
  out.glass = glass_holder->add_component<breakingGlassScript>();
  out.glass->car = root;
  out.glass->body = hub;
  {
    using G = breakingGlassScript;
    // Pairs the member that holds a pane with the member that holds its broken template, so one
    // loop can fill both through pointers to members.
    struct Slot {
      engine::Ref<engine::GameObject> G::*pane;
      engine::Template G::*broken;
    };
    // Row i belongs to the pane at index i of both `pane_places()` and `m.panes`, so the three
    // orders must change together. If kPanes grew without a new row here, the extra row would hold
    // null member pointers and the loop would write through them.
    const Slot slots[kc::kPanes] = {
        {&G::windowFront, &G::brokenWindowFront},
        {&G::windowBack, &G::brokenWindowBack},
        {&G::windowRL, &G::brokenWindowRL},
        {&G::windowRR, &G::brokenWindowRR},
        {&G::reflectorGlassFL, &G::brokenReflectorGlassFL},
        {&G::reflectorGlassFR, &G::brokenReflectorGlassFR},
        {&G::reflectorGlassRL, &G::brokenReflectorGlassRL},
        {&G::reflectorGlassRR, &G::brokenReflectorGlassRR},
        {&G::lightGlassRL, &G::brokenLightGlassRL},
        {&G::lightGlassRR, &G::brokenLightGlassRR},
    };
    for (int i = 0; i < kc::kPanes; ++i) {
      const kc::PanePlace& p = kc::pane_places()[static_cast<std::size_t>(i)];
      out.glass->*slots[i].pane = drawn(e, p.name, glass_holder->transform(), p.center,
                                        m.panes[static_cast<std::size_t>(i)]);
      // The template takes the pane's own size, so the shards spread over the area that the whole
      // pane covered.
      out.glass->*slots[i].broken = broken_glass(p.size);
    }
  }

  // Tyres on wheel colliders.
  const Vec3 corners[4] = {{-kc::kWheelX, 0, kc::kWheelZ},
                           {kc::kWheelX, 0, kc::kWheelZ},
                           {-kc::kWheelX, 0, -kc::kWheelZ},
                           {kc::kWheelX, 0, -kc::kWheelZ}};
  // The index i means the same wheel in `corners`, `names`, the four flags below and the `wheels`
  // and `tyres` arrays of the result. Reordering one of them means reordering the others.
  const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (int i = 0; i < 4; ++i) {
    // The wheel collider sits 0.12 above the centre of the drawn tyre, which itself stands one
    // radius above the root's origin so that its lowest point is at height 0.
    engine::GameObject* w = child(e, names[i], t, corners[i] + Vec3(0, kc::kWheelRadius + 0.12f, 0));
    auto* wc = w->add_component<engine::WheelCollider>();
    wc->settings.radius = kc::kWheelRadius;
    wc->settings.mass = 20;
    wc->settings.suspension_distance = 0.2f;
    wc->settings.suspension_spring = {30000, 3000, 0.4f};
    wc->brake_torque = 1500;  // parked: a ball or a shard does not roll it away
    out.wheels[static_cast<std::size_t>(i)] = wc;
    // The tyre hangs from the root beside the wheel collider, not under it, so moving the
    // collider's object does not carry the tyre along. The script below is given both.
    engine::GameObject* tyre = drawn(e, std::string(names[i]) + "Tyre", t, corners[i] + Vec3(0, kc::kWheelRadius, 0),
                                     m.tyre);
    auto* d = w->add_component<TireDestructionScript>();
    d->car = root;
    d->bodyObject = hub;
    d->tire = tyre;
    d->wheelCollider = wc;
    // Exactly one of the four flags is true for each wheel.
    d->FL = i == 0;
    d->FR = i == 1;
    d->RL = i == 2;
    d->RR = i == 3;
    out.tyres[static_cast<std::size_t>(i)] = d;
  }

  // Colliders that give way with the body: bumpers, sides, roof.
  struct Part {
    const char* name;
    Vec3 at, size;
    Channel shape;
    bool x, y, z;
    // Signed, along the one axis flagged in the row. The sign is opposite to the part's offset on
    // that axis: the front box sits at z 1.6 with -0.35, the back box at z -1.6 with 0.35.
    float travel;
  };
  // Half the body's height above its bottom, the middle of the lower body, shared by the four
  // boxes around it. The roof box has a height of its own.
  const float mid = kc::kBodyBottom + kc::kBodySize.y * 0.5f;
  const Part parts[] = {
      {"ColliderFront", {0, mid, 1.6f}, {1.8f, 0.75f, 1.0f}, Front, false, false, true, -0.35f},
      {"ColliderBack", {0, mid, -1.6f}, {1.8f, 0.75f, 1.0f}, Back, false, false, true, 0.35f},
      {"ColliderLeft", {-0.45f, mid, 0}, {0.9f, 0.75f, 2.2f}, DoorL, true, false, false, 0.3f},
      {"ColliderRight", {0.45f, mid, 0}, {0.9f, 0.75f, 2.2f}, DoorR, true, false, false, -0.3f},
      {"ColliderTop", {0, 1.24f, -0.25f}, {1.56f, 0.54f, 2.0f}, Top, false, true, false, -0.3f},
  };
  // Each box is a separate child, so one can be moved without the others. `ShapeID` names the hub
  // channel that belongs to it, such as DoorL for the left box.
  for (const Part& p : parts) {
    engine::GameObject* g = child(e, p.name, t, p.at);
    g->layer = layer::Crushable;
    g->add_component<engine::BoxCollider>()->set_size(p.size);
    auto* mc = g->add_component<MoveCollider>();
    mc->car = root;
    mc->body = true;
    mc->objectForDeformation = hub;
    mc->ShapeID = p.shape;
    mc->x = p.x;
    mc->y = p.y;
    mc->z = p.z;
    mc->multiplayer = p.travel;
    mc->scaleObject = 0.002f;
    out.colliders.push_back(mc);
  }
  return out;
}

}  // namespace game
