/*
 * Builds three kinds of damageable vehicle from code. Every builder runs inside one engine build
 * scope: first a root with tag, layer, pose and audio source, then its collider and drawn meshes,
 * and then the damage component, whose fields are pointed at those pieces. The result struct is
 * filled by reference within the scope and returned after it. Rust textures and the abandoned
 * car's mesh are made once and shared between vehicles, whereas the bus asks for a mesh per call.
 */
#include "game/crush/variant_cars.hpp"

#include "engine/audio/source.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/world_text.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/assets/textures.hpp"
#include "game/assets/vehicles.hpp"
#include "game/common/tags.hpp"
#include "game/crush/body_textures.hpp"
#include "game/crush/car_parts.hpp"
#include "game/crush/crushable_car.hpp"
#include "game/crush/damage_variants.hpp"
#include "game/crush/points_3d_control.hpp"

namespace game {
namespace {

using engine::Color;
using engine::Vec3;
namespace cp = car_parts;

// A car's collider: low enough that a monster truck's wheel hubs stay above it, so the suspension
// cast finds the car and the wheels ride over it.
constexpr Vec3 kCarBoxCentre{0, 0.4f, 0}, kCarBoxSize{1.8f, 0.8f, 4.2f};

// The three forms of the model-swap car: its height and width scaled from the intact body.
constexpr Vec3 kModelScale[3] = {{1, 1, 1}, {1.03f, 0.78f, 1}, {1.08f, 0.42f, 1.02f}};

// Sets the layer before returning, which matters because child() copies it from the parent at
// creation; a later change on the root would not reach children already made.
engine::GameObject* vehicle_root(engine::Engine& e, const char* name, const VariantPlace& p) {
  engine::GameObject* g = e.create_object(name);
  g->tag = std::string(tag::Cars);
  g->layer = crushable_car::kLayer;
  g->transform().set_position(p.position);
  g->transform().set_rotation(engine::math::euler(0, p.yaw, 0));
  auto* audio = g->add_component<engine::AudioSource>();
  // Keeps the source silent at creation; it has no clip yet, and the crash sounds are handed to
  // the damage component instead.
  audio->play_on_awake = false;
  return g;
}

// Returns the renderer so that a caller can give it to the damage component, as the abandoned car
// and the bus do for their texture change.
engine::MeshRenderer* draw(engine::GameObject* g, engine::MeshPtr mesh, engine::MaterialPtr material) {
  g->add_component<engine::MeshFilter>(std::move(mesh));
  auto* r = g->add_component<engine::MeshRenderer>();
  r->set_shared_material(std::move(material));
  return r;
}

engine::GameObject* child(engine::Engine& e, const char* name, engine::GameObject* parent) {
  engine::GameObject* g = e.create_object(name);
  // Callers set just a local scale or offset afterwards, so they count on the child starting in
  // the parent's frame, not at a world position.
  g->transform().set_parent(&parent->transform(), false);
  g->layer = parent->layer;
  return g;
}

// Centre and size are in the object's own frame. The car box, centred at 0.4 with height 0.8,
// therefore reaches from the ground to 0.8 m.
void box(engine::GameObject* g, const Vec3& centre, const Vec3& size) {
  auto* b = g->add_component<engine::BoxCollider>();
  b->set_center(centre);
  b->set_size(size);
}

// The label of the label-copying variants: switched on under a hidden holder, so it shows nothing
// where it stands while each copy starts switched on.
engine::ui::WorldText* copied_label(engine::Engine& e, engine::GameObject* root) {
  engine::GameObject* holder = child(e, "Points3D Holder", root);
  engine::ui::WorldText* label = make_cash_label(e, &holder->transform(), {0, 2.2f, 0});
  label->game_object().set_active(true);
  holder->set_active(false);
  return label;
}

// A rusted body: brown noise; its crushed form darker and blotched.
std::shared_ptr<engine::Texture> rust(bool crushed) {
  // Both textures are made on the first call, whichever form is asked for, and then shared.
  // Writing into one would change every vehicle that shows it.
  static const auto intact = assets::noise(64, 8, Color(0.36f, 0.2f, 0.1f), Color(0.62f, 0.38f, 0.2f), 31);
  static const auto flat = assets::noise(64, 4, Color(0.12f, 0.09f, 0.07f), Color(0.42f, 0.3f, 0.22f), 37);
  return crushed ? flat : intact;
}

}  // namespace

ModelSwapCar make_model_swap_car(engine::Engine& e, const VariantPlace& p) {
  ModelSwapCar car;
  e.build([&] {
    engine::GameObject* root = vehicle_root(e, "CarNew", p);
    car.root = root;
    box(root, kCarBoxCentre, kCarBoxSize);
    // One mesh serves all three forms; their shapes differ by scale alone. The frame's origin is
    // on the ground, so scaling the height lowers the roof without sinking the body: at 0.42, a
    // point 1 m up ends at 0.42 m.
    const engine::MeshPtr body = assets::car_body(assets::car_paint(p.paint));
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* m = child(e, i == 0 ? "Intact" : (i == 1 ? "Dented" : "Flattened"), root);
      draw(m, body, assets::lit_material());
      m->transform().set_local_scale(kModelScale[i]);
      // Exactly one form starts visible, index 0. The damage component receives the same three
      // objects in the same order further down.
      m->set_active(i == 0);
      car.models[i] = m;
    }
    car.glass = child(e, "GlassParticles", root);
    car.glass->transform().set_local_position({0, 0.5f, 0});
    draw(car.glass, cp::shards(1.8f, 3.2f, false, 11), cp::shard_material());
    // Drawn shards are complete but hidden, so showing the burst needs no more than switching this
    // object on.
    car.glass->set_active(false);

    auto* d = root->add_component<CarDamageNew>();
    car.damage = d;
    d->crashbig = sounds::crash(0);
    d->crashsmall = sounds::crash(1);
    d->TyreExplode = sounds::crash(2);
    d->Dust = cp::make_dust(e, &root->transform());
    d->Points3D = make_cash_label(e, &root->transform(), {0, 2.2f, 0});
    // Order carries meaning: 0 intact, 1 dented, 2 flattened. The loop has to follow the one that
    // fills car.models, or it would store null entries.
    for (engine::GameObject* m : car.models) d->DeformedCars.emplace_back(m);
    d->GlassParticles = car.glass;
  });
  return car;
}

AbandonedCar make_abandoned_car(engine::Engine& e, const VariantPlace& p) {
  AbandonedCar car;
  e.build([&] {
    engine::GameObject* root = vehicle_root(e, "CarAband", p);
    car.root = root;
    box(root, kCarBoxCentre, kCarBoxSize);
    // Made once and used by every abandoned car, so deforming this mesh for one would deform them
    // all. Its damaged look comes from a texture instead.
    static const engine::MeshPtr body = assets::car_body(Color::white());
    engine::MeshRenderer* r = draw(root, body, assets::lit_material(Color::white(), rust(false)));
    auto* d = root->add_component<CarDamageAband>();
    car.damage = d;
    d->crashbig = sounds::crash(0);
    d->crashsmall = sounds::crash(1);
    d->vehicle = r;
    // The crushed texture is only stored here; the renderer above starts with the intact one.
    d->mycolors = rust(true);
    d->Dust = cp::make_dust(e, &root->transform());
    d->Points3D = copied_label(e, root);
  });
  return car;
}

CrushableBus make_crushable_bus(engine::Engine& e, const VariantPlace& p) {
  CrushableBus bus;
  e.build([&] {
    // Comes before the bus, so a texture list exists by the time BussGrabTextures is added. A
    // second bus finds the first one's list and makes no other.
    if (!e.find_object_of_type<BussTextures>(true)) {
      auto* list = e.create_object("BussTextures")->add_component<BussTextures>();
      list->MyMaterial = {assets::car_body_texture(3)};
    }
    engine::GameObject* root = vehicle_root(e, "Bus", p);
    bus.root = root;
    // Half the height as centre puts the box's underside on the ground: it spans 0 to 3.1 m up,
    // 1.25 m to either side and 5.5 m to front and back.
    box(root, {0, variant_cars::kBusHeight / 2, 0},
        {variant_cars::kBusWidth, variant_cars::kBusHeight, variant_cars::kBusLength});
    // The body's own mesh, so its dents are this bus's alone.
    engine::MeshRenderer* r = draw(root, assets::bus_body(Color::white()), assets::lit_material());
    // The material was created without a texture; this component is given the renderer it has to
    // texture.
    root->add_component<BussGrabTextures>()->MyBody = {r};
    auto* d = root->add_component<BusDamage>();
    bus.damage = d;
    d->crashbig = sounds::crash(0);
    d->crashsmall = sounds::crash(1);
    d->vehicle = r;
    // Shares the dark rust texture with the abandoned cars.
    d->broken = rust(true);
    d->Points3D = copied_label(e, root);
  });
  return bus;
}

}  // namespace game
