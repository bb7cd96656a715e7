/*
 * Assembles a parked car from a body, glass, lamps, wheels and effects, and wires them to their
 * damage components. make_crushable_car works inside one build scope and fills a CrushableCar as
 * it goes; the helpers read the body and the label from that struct, so both must be set before
 * glass and lamps are made. Each glass object and lamp gets its own CarDamage2, and the body's
 * CarDamage2 lists them as well. Meshes, clips and textures sit in function-level statics, made on
 * first use and shared by later cars.
 */
#include "game/crush/crushable_car.hpp"

#include <array>
#include <map>

#include "engine/audio/source.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/world_text.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/assets/textures.hpp"
#include "game/common/device_class.hpp"
#include "game/common/keys.hpp"
#include "game/common/tags.hpp"
#include "game/crush/body_textures.hpp"
#include "game/crush/car_damage2.hpp"
#include "game/crush/car_parts.hpp"
#include "game/crush/crumplable.hpp"
#include "game/crush/lifetimes.hpp"
#include "game/crush/mesh_tools.hpp"
#include "game/crush/mollo_body.hpp"
#include "game/crush/points_3d_control.hpp"

namespace game {
namespace {

using engine::Color;
using engine::Vec3;
namespace cp = car_parts;
namespace cc = crushable_car;

struct BodyMeshes {
  engine::MeshPtr near, far;
  std::shared_ptr<const engine::CollisionMesh> collision;
};

// One near, far and collider mesh per paint (white under a colour or a texture).
const BodyMeshes& body_meshes(bool white, int paint) {
  // The paint number wraps into 0 to 7, negatives included: -1 gives (-1 + 8) % 8 = 7, and 9 gives
  // 1. That leaves -1 free as the key of the white body.
  static std::map<int, BodyMeshes> cache;
  const int key = white ? -1 : ((paint % 8) + 8) % 8;
  // Inserting into a std::map leaves its other elements in place, so a reference returned earlier
  // stays valid when another paint is added. A new entry has a null near mesh, which triggers the
  // build below.
  BodyMeshes& m = cache[key];
  if (!m.near) {
    const Color c = white ? Color::white() : assets::car_paint(paint);
    m.near = assets::car_body(c, cc::kCell, false, false);
    m.far = assets::car_body_far(c);
    m.collision = crush::shared_collision_mesh(*m.near);
  }
  return m;
}

const TextureList& body_textures() {
  static const TextureList list = [] {
    TextureList t;
    for (int i = 0; i < assets::kCarBodyTextureCount; ++i) t.push_back(assets::car_body_texture(i));
    return t;
  }();
  return list;
}

struct Clips {
  engine::AudioClipPtr crash_big = sounds::crash(0), crash_small = sounds::crash(1), tyres = sounds::crash(2),
                       glass = sounds::glass_break();
};
const Clips& clips() {
  static const Clips c;
  return c;
}

// `at` is in the parent's frame. The layer is copied from the parent at this moment, so the body's
// layer has to be set before its parts are made; a later change would not reach them.
engine::GameObject* child(engine::Engine& e, const char* name, engine::Transform* parent, const Vec3& at = Vec3(0)) {
  engine::GameObject* g = e.create_object(name);
  g->transform().set_parent(parent, false);
  g->transform().set_local_position(at);
  g->layer = parent->game_object().layer;
  return g;
}

// A small part draws nothing beyond the far distance, where the body's far mesh stands for it.
engine::MeshRenderer* draw(engine::GameObject* g, engine::MeshPtr mesh, engine::MaterialPtr material,
                           bool small = true) {
  g->add_component<engine::MeshFilter>(std::move(mesh));
  auto* r = g->add_component<engine::MeshRenderer>();
  r->set_shared_material(std::move(material));
  if (small) r->lod_levels = {{assets::kCarFarDistance, nullptr}};
  return r;
}

engine::GameObject* hidden(engine::GameObject* g) {
  g->set_active(false);
  return g;
}

// The part's own damage component: its sound, the shared label.
CarDamage2* damage_part(engine::GameObject* g, engine::ui::WorldText* label) {
  g->add_component<engine::AudioSource>()->play_on_awake = false;
  auto* d = g->add_component<CarDamage2>();
  d->GlassBreak = clips().glass;
  d->Points3D = label;
  return d;
}

// The shards hang under the pane and follow its position and rotation. They start inactive; `body`
// is the object that carries the CarDestructionMenu with the shard lifetime.
engine::GameObject* shards_of(engine::Engine& e, engine::GameObject* pane, engine::MeshPtr mesh,
                              engine::GameObject* body) {
  engine::GameObject* s = hidden(child(e, "Broken Glass", &pane->transform()));
  draw(s, std::move(mesh), cp::shard_material());
  s->add_component<CountLifeTime>()->car = body;
  return s;
}

struct GlassParts {
  engine::MeshRenderer* renderer;
  engine::MeshCollider* collider;  // null for the rear window (a box)
  engine::GameObject* broken;
};

GlassParts make_sloped_glass(engine::Engine& e, CrushableCar& car, bool front) {
  const cp::Slope slope = front ? cp::windscreen_slope() : cp::rear_window_slope();
  // Index 0 is the rear window and 1 the windscreen, in this array and in `broken` below.
  static const engine::MeshPtr meshes[2] = {cp::sloped_pane(cp::rear_window_slope(), cp::kRearWindowFoot),
                                            cp::sloped_pane(cp::windscreen_slope(), cp::kWindscreenFoot)};
  engine::GameObject* g = child(e, "Glass", &car.body->transform(), slope.center);
  g->tag = std::string(tag::Glass);
  g->transform().set_local_rotation(engine::math::euler(slope.pitch, 0, 0));
  const engine::MeshPtr& mesh = meshes[front ? 1 : 0];
  GlassParts p{draw(g, mesh, cp::glass_material()), nullptr, nullptr};
  CarDamage2* d = damage_part(g, car.label);
  // Made once: every car breaks into the same shards.
  static const engine::MeshPtr broken[2] = {
      cp::shards(2 * cp::kGlassHalfWidth, cp::rear_window_slope().length, false, 3),
      cp::shards(2 * cp::kGlassHalfWidth, cp::windscreen_slope().length, false, 1)};
  p.broken = shards_of(e, g, broken[front ? 1 : 0], car.body);
  // The pane's component lists only its own renderer, shards and collider. make_crushable_car
  // lists the same ones again in the body's component, so two components refer to one pane.
  d->GlassToBreak = {p.renderer};
  d->glassbreak = {p.broken};
  if (front) {
    p.collider = g->add_component<engine::MeshCollider>();
    p.collider->set_shared_mesh(crush::shared_collision_mesh(*mesh));
    d->GlassMeshCollider = {p.collider};
  } else {
    auto* box = g->add_component<engine::BoxCollider>();
    // The object is already pitched, so the box needs no rotation of its own: 0.04 m thick, with
    // the slope's length along local z.
    box->set_size({2 * cp::kGlassHalfWidth, 0.04f, slope.length});
    d->GlassBoxCollider = box;
  }
  car.glass.push_back(g);
  return p;
}

// Both side windows are one glass object with one CarDamage2, whose three lists take one entry per
// pane in the same order. The second pane is a child of the first at the same origin, so the
// meshes alone tell the sides apart. Only the first pane is returned, so the body's lists name
// that one and reach the second only through this object's own component.
GlassParts make_side_glass(engine::Engine& e, CrushableCar& car) {
  static const engine::MeshPtr panes[2] = {cp::side_pane(-1), cp::side_pane(1)};
  engine::GameObject* g = child(e, "Glass", &car.body->transform(), {0, 1.2f, cp::kCabinCenterZ});
  g->tag = std::string(tag::Glass);
  CarDamage2* d = damage_part(g, car.label);
  GlassParts first{};
  for (int i = 0; i < 2; ++i) {
    // The first pane is drawn by the glass object itself, so the body's list can name it.
    engine::GameObject* pane = i == 0 ? g : child(e, "Pane", &g->transform());
    engine::MeshRenderer* r = draw(pane, panes[i], cp::glass_material());
    auto* mc = pane->add_component<engine::MeshCollider>();
    mc->set_shared_mesh(crush::shared_collision_mesh(*panes[i]));
    static const engine::MeshPtr shards[2] = {cp::shards(1.9f, 0.42f, true, 5u), cp::shards(1.9f, 0.42f, true, 6u)};
    engine::GameObject* broken = shards_of(e, pane, shards[i], car.body);
    // The pane objects sit on the car's middle line, so the shards are moved out to their side:
    // -kCabinHalfWidth for the first pane, +kCabinHalfWidth for the second.
    broken->transform().set_local_position({(i == 0 ? -1.0f : 1.0f) * cp::kCabinHalfWidth, 0, 0});
    d->GlassToBreak.push_back(r);
    d->GlassMeshCollider.push_back(mc);
    d->glassbreak.push_back(broken);
    if (i == 0) first = {r, mc, broken};
  }
  car.glass.push_back(g);
  return first;
}

void make_lamps(engine::Engine& e, CrushableCar& car) {
  struct Lamp {
    Vec3 at;
    bool front;
  };
  const float y = 0.68f;
  const Lamp lamps[4] = {
      {{-0.6f, y, 2.1f}, true}, {{0.6f, y, 2.1f}, true}, {{-0.65f, y, -2.1f}, false}, {{0.65f, y, -2.1f}, false}};
  // First index: 0 rear, 1 front. Second index: 0 the intact lens, 1 the broken one.
  static const engine::MeshPtr lens[2][2] = {{cp::lens(0.3f, 0.15f, false, false), cp::lens(0.3f, 0.15f, false, true)},
                                             {cp::lens(0.35f, 0.15f, true, false), cp::lens(0.35f, 0.15f, true, true)}};
  for (const Lamp& l : lamps) {
    engine::GameObject* g = child(e, "Lamp", &car.body->transform(), l.at);
    const int f = l.front ? 1 : 0;
    engine::MeshRenderer* r = draw(g, lens[f][0], cp::lamp_material());
    auto* box = g->add_component<engine::BoxCollider>();
    box->set_size({l.front ? 0.35f : 0.3f, 0.15f, 0.06f});
    engine::GameObject* broken = hidden(child(e, "Broken Lamp", &g->transform()));
    draw(broken, lens[f][1], cp::lamp_material());
    CarDamage2* d = damage_part(g, car.label);
    d->GlassToBreak = {r};
    d->glassbreak = {broken};
    d->GlassBoxCollider = box;
    car.lamps.push_back(g);
  }
}

// Each pair hangs under one parent, so switching a single object shows or hides two wheels. The
// torn copies exist from the start but are inactive, and a swap needs only the two parents.
void make_wheels(engine::Engine& e, CrushableCar& car) {
  const auto at = assets::car_wheel_positions();
  const engine::MaterialPtr material = assets::lit_material();
  for (int pair = 0; pair < 2; ++pair) {
    engine::GameObject* intact = child(e, pair == 0 ? "Wheels01" : "Wheels02", &car.body->transform());
    engine::GameObject* torn = hidden(
        child(e, pair == 0 ? "WheelsBroken01" : "WheelsBroken02", &car.body->transform()));
    for (int side = 0; side < 2; ++side) {
      // Positions run front pair first: pair 1, side 0 reads index 2, the first rear wheel.
      const Vec3 p = at[static_cast<std::size_t>(pair * 2 + side)];
      draw(child(e, "Wheel", &intact->transform(), p), assets::shared_car_wheel(), material);
      // A torn wheel lies flat beside the car, a little askew.
      engine::GameObject* w = child(e, "Wheel", &torn->transform(),
                                    {p.x * 1.5f, 0.11f, p.z + (pair == 0 ? 0.4f : -0.4f)});
      // The 90 degrees tip the wheel onto its side; the different turns about up keep the two from
      // lying alike.
      w->transform().set_local_rotation(engine::math::euler(0, (side == 0 ? 25.0f : -35.0f), 90));
      draw(w, assets::shared_car_wheel(), material);
    }
    car.wheels[pair] = intact;
    car.broken_wheels[pair] = torn;
  }
}

void add_body_colliders(engine::GameObject* body, bool boxes, const BodyMeshes& meshes) {
  if (boxes) {
    // The boxes meet without a gap: the lower one spans heights 0.18 to 0.88 (0.53 minus and plus
    // 0.35), the cabin 0.88 to 1.48.
    auto* lower = body->add_component<engine::BoxCollider>();
    lower->set_center({0, 0.53f, 0});
    lower->set_size({1.8f, 0.7f, 4.2f});
    auto* cabin = body->add_component<engine::BoxCollider>();
    cabin->set_center({0, 1.18f, cp::kCabinCenterZ});
    cabin->set_size({1.6f, 0.6f, 2.2f});
  } else {
    body->add_component<engine::MeshCollider>()->set_shared_mesh(meshes.collision);
  }
}

}  // namespace

CrushableCar make_crushable_car(engine::Engine& e, const CrushableCarOptions& o) {
  const bool high_quality = o.high_quality ? *o.high_quality
                                           : high_quality_device(engine::QualitySettings::get_quality_level(),
                                                                 engine::prefs().get_bool(keys::ForceHiQuality));
  const bool cars01 = o.tag == tag::Cars01;
  CrushableCar car;
  e.build([&] {
    engine::GameObject* body = e.create_object("Car");
    body->tag = o.tag;
    body->layer = cc::kLayer;
    car.body = body;
    car.root = body;
    if (o.IsNewCar) {
      car.root = e.create_object("Container");
      // With a container the body keeps a zero local offset. Position and yaw go to the root
      // below, so moving the container later carries the whole car with it.
      body->transform().set_parent(&car.root->transform(), false);
    }
    car.root->transform().set_position(o.position);
    car.root->transform().set_rotation(engine::math::euler(0, o.yaw, 0));

    const bool white = o.look != CrushableCarOptions::Look::Paint;
    const BodyMeshes& meshes = body_meshes(white, o.paint);
    // Not a small part: beyond the far distance the body switches to its far mesh instead of
    // drawing nothing.
    engine::MeshRenderer* skin = draw(body, meshes.near, assets::lit_material(), false);
    skin->lod_levels = {{assets::kCarFarDistance, meshes.far}};
    auto* audio = body->add_component<engine::AudioSource>();
    audio->play_on_awake = false;
    audio->set_clip(clips().crash_small);  // the soft body's collision sound
    add_body_colliders(body, cars01, meshes);
    body->add_component<CarDestructionMenu>()->brokenGlassLifeTime = cc::kBrokenGlassLifeTime;

    // Made before the glass and lamps, because damage_part copies car.label into each of them;
    // made later, their label would be null.
    car.label = make_cash_label(e, &body->transform(), {0, 2.2f, 0});
    car.dust = cp::make_dust(e, &body->transform());
    car.explosion = cp::make_explosion(e, &body->transform());
    make_wheels(e, car);

    CarDamage2* d = body->add_component<CarDamage2>();
    car.damage = d;
    d->crashbig = clips().crash_big;
    d->crashsmall = clips().crash_small;
    d->TyreExplode = clips().tyres;
    d->GlassBreak = clips().glass;
    d->Points3D = car.label;
    d->Dust = car.dust;
    d->haveWheels = true;
    d->myWheels01 = car.wheels[0];
    d->myWheels02 = car.wheels[1];
    d->myWheelsBroken01 = car.broken_wheels[0];
    d->myWheelsBroken02 = car.broken_wheels[1];
    d->Explosion = car.explosion;
    d->CanExplode = true;
    d->IsNewCar = o.IsNewCar;

    // The body's lists name the glass objects, so a soft body's count can break them all.
    for (const GlassParts& g :
         {make_sloped_glass(e, car, true), make_side_glass(e, car), make_sloped_glass(e, car, false)}) {
      // The braced list is evaluated left to right, which gives car.glass its order of windscreen,
      // side windows, rear window. The rear window's null collider is added too, so one index
      // means the same window in all three lists.
      d->GlassToBreak.emplace_back(g.renderer);
      d->GlassMeshCollider.emplace_back(g.collider);
      d->glassbreak.emplace_back(g.broken);
    }
    make_lamps(e, car);
    for (engine::GameObject* lamp : car.lamps) d->FrontTaileLights.emplace_back(lamp);

    // One dent component, the device class's: both would edit one mesh from their own vertices.
    if (high_quality) {
      car.soft = body->add_component<MolloBody>();
      // Two boxes stay boxes; a mesh-collider car keeps the default, a collider that follows its dents.
      if (cars01) car.soft->dynamicMeshCollision = false;
    } else {
      car.crumple = body->add_component<Crumplable>();
    }

    // Look::Paint matches neither branch: its colour is already in the mesh, so no component is
    // added to recolour it.
    if (o.look == CrushableCarOptions::Look::Colour) {
      body->add_component<CarsGrapTexture>()->MyBody = {skin};
    } else if (o.look == CrushableCarOptions::Look::Texture) {
      auto* t = body->add_component<CarGrabTextures>();
      t->MyMaterial = body_textures();
      t->MyBody = {skin};
    }
  });
  return car;
}

}  // namespace game
