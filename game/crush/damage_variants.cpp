/*
 * Makes three kinds of wreckable vehicle pay the truck on their first hit and look damaged
 * afterwards. Two receive the hit as a Damage message with a strength; the bus works out the
 * strength itself from a physics collision with the truck. Each sets GivenPoints on the paying
 * hit, and later hits only play a gated sound, except that CarDamageNew also counts them towards
 * an extra payment. start() has to run before a hit, because it finds the truck that receives the
 * cash messages and, for the bus, prepares the mesh list, range and weight.
 */
#include "game/crush/damage_variants.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/types.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/world_text.hpp"
#include "game/common/keys.hpp"
#include "game/common/messages.hpp"
#include "game/common/rounding.hpp"
#include "game/common/tags.hpp"
#include "game/common/trucks.hpp"
#include "game/crush/crush_rules.hpp"
#include "game/crush/points_3d_control.hpp"

namespace game {

namespace {

void set_active(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.get()) o->set_active(on);
}

// Plays `clip` once when the gap since the last crash sound has passed.
void play_gated(const engine::Ref<engine::AudioSource>& audio, float& nextFire, float fireRate,
                const engine::AudioClipPtr& clip) {
  const float now = engine::Time::time();
  if (!(now > nextFire)) return;
  // One gate serves the small and the big crash sound, and it moves on even when there is no
  // source or clip to play.
  nextFire = now + fireRate;
  if (engine::AudioSource* a = audio.get(); a && clip) a->play_one_shot(clip);
}

void set_body_texture(const engine::Ref<engine::Renderer>& vehicle, const std::shared_ptr<engine::Texture>& t) {
  if (engine::Renderer* r = vehicle.get())
    if (engine::Material* m = r->material()) m->set_main_texture(t);
}

}  // namespace

namespace variants {

// A truck index of 3 gives 2000 - 300 = 1700; with nothing stored the weight stays 2000.
int bus_truck_weight(bool stored, int MyTruck) { return 2000 - 100 * (stored ? older_truck_index(MyTruck) : 0); }

BusContact bus_contact(const engine::Vec3& r, const engine::Vec3& normal, const engine::Vec3& colPointToMe,
                       int myweight) {
  BusContact c;
  const int weight = std::max(myweight, 1);
  // The division is on whole numbers, so weights from 1001 to 2000 all add 100, while 1000 adds
  // 200. A relative velocity of (0, -5, 3) at weight 1700 gives y = 5 + 3 + 100 = 108; with the
  // normal pointing straight along colPointToMe that pays 216.
  c.colRelVel = {r.x, std::fabs(r.y) + std::fabs(r.z) + 100.0f * static_cast<float>(2000 / weight), 0};
  const float to_me = glm::length(colPointToMe);
  const engine::Vec3 towards = to_me > 0 ? colPointToMe / to_me : engine::Vec3(0);
  c.colStrength = glm::length(c.colRelVel) * glm::dot(normal, towards);
  // The strength is negative when the normal points away from colPointToMe; the payment then stops
  // at 0, but colStrength keeps its sign.
  c.points = std::max(0, round_half_even(2.0 * static_cast<double>(c.colStrength)));
  return c;
}

engine::Vec3 dent_move(const DentParams& p, const engine::Vec3& w, const engine::Vec3& originPos,
                       const engine::Vec3& centre, float force) {
  const engine::Vec3 d = w - originPos;
  const float sq = glm::dot(d, d);
  // Written this way round, the test also rejects a NaN distance. A range of 0 lets nothing
  // through, so the division below never sees 0.
  if (!(sq < p.sqrDemRange)) return engine::Vec3(0);
  const float t = std::clamp(sq / p.sqrDemRange, 0.0f, 1.0f);
  const engine::Vec3 dir = engine::math::slerp(d, centre - w, p.impactDirManipulator);
  const float len = glm::length(dir);
  if (!(len > 0) || !std::isfinite(len)) return engine::Vec3(0);  // no direction: nothing moves
  const float a = std::clamp(force, 0.0f, 1.0f);
  // The falloff follows the squared distance: at half the range t is 0.25, so a vertex still moves
  // 0.75 of the force-scaled maximum. A negative force counts as 0.
  return dir / len * (p.maxMoveDelta * a * (1 - t));
}

}  // namespace variants

// The source label's text is changed as well, but the copy is what appears at `at`, with the
// source's rotation and active state. Without a label nothing is made.
void copy_cash_label(engine::Engine& engine, const engine::Ref<engine::ui::WorldText>& label, const engine::Vec3& at,
                     int amount) {
  engine::ui::WorldText* l = label.get();
  if (!l) return;
  l->text = crush::cash_label_text(amount);
  engine::ui::WorldText* copy = make_cash_label(engine, nullptr, at);
  copy->transform().set_rotation(l->transform().rotation());
  copy->text = l->text;
  copy->game_object().set_active(l->game_object().active_self());
}

// ---- CarDamageNew

CarDamageNew::CarDamageNew() { on(msg::Damage, &CarDamageNew::Damage); }

void CarDamageNew::awake() {
  MyAudio = game_object().get_component<engine::AudioSource>();
  myTransform = transform();
}

void CarDamageNew::start() { Car = engine().find_with_tag(tag::Player); }

// Index 0 is the model being hidden and `on` the one shown. Damage passes 2 after a wheel-tearing
// first hit and 1 after a plain one.
void CarDamageNew::swap_model(std::size_t on) {
  if (!DeformedCars.empty()) set_active(DeformedCars[0], false);
  if (on < DeformedCars.size()) set_active(DeformedCars[on], true);
}

void CarDamageNew::show_label(int amount) {
  engine::ui::WorldText* label = Points3D.get();
  if (!label) return;
  label->text = crush::cash_label_text(amount);
  label->game_object().set_active(true);
}

void CarDamageNew::Damage(float collision) {
  engine::AudioClipPtr sound = crashsmall;
  if (!GivenPoints) {
    // The car's wheels always come off a very hard first hit: the flattened model has none.
    const crush::FirstHit hit = crush::first_hit_payment(collision, true);
    points = hit.points;
    GivenPoints = true;
    engine::GameObject* truck = Car.get();
    if (hit.tears_wheels) {
      if (engine::AudioSource* a = MyAudio.get(); a && TyreExplode) a->play_one_shot(TyreExplode);
      engine::send(truck, msg::AddCash, points);
      engine::send(truck, msg::CarDamaged, points);
      engine::send(truck, msg::WheelTearing, points);
      swap_model(2);
      set_active(GlassParticles, true);
    } else {
      engine::send(truck, msg::AddCash, points);
      engine::send(truck, msg::CarDamaged, points);
      show_label(points);
      swap_model(1);
    }
    set_active(Dust, true);
    sound = crashbig;
  }
  play_gated(MyAudio, nextFire, fireRate, sound);
  // A paying hit has just set GivenPoints, so it is counted too. With ExtraPoints starting at 0,
  // the 15th hit finds 14 and pays 3; the reset makes the 30th hit the next to pay.
  if (GivenPoints) {
    const bool due = crush::extra_payment_due(ExtraPoints);
    ++ExtraPoints;
    if (due) {
      engine::send(Car.get(), msg::AddCash, crush::kExtraPayment);
      show_label(crush::kExtraPayment);
      ExtraPoints = 0;
    }
  }
}

// ---- CarDamageAband

CarDamageAband::CarDamageAband() { on(msg::Damage, &CarDamageAband::Damage); }

void CarDamageAband::start() { Car = engine().find_with_tag(tag::Player); }

void CarDamageAband::Damage(float collision) {
  const engine::Ref<engine::AudioSource> audio = game_object().get_component<engine::AudioSource>();
  if (GivenPoints) {
    play_gated(audio, nextFire, fireRate, crashsmall);
    return;
  }
  set_active(Dust, true);
  set_body_texture(vehicle, mycolors);
  if (engine::ParticleEmitter* burst = glassbreak.get()) burst->emit_now();
  // There is no cap here: strength 3.2 pays 6, and 40 pays 80.
  points = round_half_even(2.0 * static_cast<double>(collision));
  GivenPoints = true;
  engine::send(Car.get(), msg::AddCash, points);
  engine::send(Car.get(), msg::CarDamaged);
  copy_cash_label(engine(), Points3D, transform().position(), points);
  play_gated(audio, nextFire, fireRate, crashbig);
}

// ---- BusDamage

void BusDamage::start() {
  Car = engine().find_with_tag(tag::Player);
  meshfilters = optionalMeshList;
  // An empty list stands for the mesh filters of this object's hierarchy, inactive ones included.
  if (meshfilters.empty())
    for (engine::MeshFilter* f : game_object().get_components_in_children<engine::MeshFilter>(true))
      meshfilters.emplace_back(f);
  // Squared once here so that dent_move needs no square root for its range test; changing
  // demolutionRange after start() has no effect.
  sqrDemRange = demolutionRange * demolutionRange;
  const engine::Prefs& prefs = engine::prefs();
  const bool stored = prefs.has_key(keys::MyTruck);
  mycars = stored ? prefs.get_int(keys::MyTruck) : 0;
  myweight = variants::bus_truck_weight(stored, mycars);
}

void BusDamage::on_collision_enter(const engine::Collision& c) {
  if (!c.game_object || !c.game_object->compare_tag(tag::Player)) return;
  const engine::Ref<engine::AudioSource> audio = game_object().get_component<engine::AudioSource>();
  if (GivenPoints) {
    play_gated(audio, nextFire, fireRate, crashsmall);
    return;
  }
  set_body_texture(vehicle, broken);
  // Without contacts the point is the bus's own position and the normal is zero, so strength,
  // payment and dent all come out 0. The hit still sets GivenPoints and uses up the reward.
  const engine::Vec3 point = c.contacts.empty() ? transform().position() : c.contacts[0].point;
  const engine::Vec3 normal = c.contacts.empty() ? engine::Vec3(0) : c.contacts[0].normal;
  colPointToMe = transform().position() - point;
  const variants::BusContact hit = variants::bus_contact(c.relative_velocity, normal, colPointToMe, myweight);
  colRelVel = hit.colRelVel;
  colStrength = hit.colStrength;
  OnMeshForce(point, colStrength);
  points = hit.points;
  GivenPoints = true;
  engine::send(Car.get(), msg::AddCash, points);
  engine::send(Car.get(), msg::CarDamaged);
  copy_cash_label(engine(), Points3D, transform().position(), points);
  play_gated(audio, nextFire, fireRate, crashbig);
}

// Packed form: x, y and z are the world point, w is the force.
void BusDamage::OnMeshForce(const engine::Vec4& p) { OnMeshForce(engine::Vec3(p.x, p.y, p.z), p.w); }

void BusDamage::OnMeshForce(const engine::Vec3& originPos, float force) {
  const variants::DentParams params{maxMoveDelta, sqrDemRange, impactDirManipulator};
  const engine::Vec3 centre = transform().position();
  const engine::Vec3 scale = transform().local_scale();
  for (const engine::Ref<engine::MeshFilter>& ref : meshfilters) {
    engine::MeshFilter* filter = ref.get();
    if (!filter) continue;
    engine::Mesh* mesh = filter->mesh();
    if (!mesh) continue;
    // Edited as a copy; the mesh is written only when some vertex moved, and its bounds are then
    // recomputed to fit the new shape.
    std::vector<engine::Vec3> v = mesh->vertices();
    const engine::Vec3 at = filter->transform().position();
    const engine::Quat turn = filter->transform().rotation();
    bool moved = false;
    for (engine::Vec3& vertex : v) {
      const engine::Vec3 w = at + turn * (vertex * scale);
      const engine::Vec3 move = variants::dent_move(params, w, originPos, centre, force);
      if (move == engine::Vec3(0)) continue;
      vertex += move;  // the world-space move added to the mesh's own coordinates
      moved = true;
    }
    if (!moved) continue;
    mesh->set_vertices(std::move(v));
    mesh->recalculate_bounds();
  }
}

}  // namespace game
