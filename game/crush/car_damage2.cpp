/*
 * Turns hits on a car or its glass into cash, sounds, labels and visible breakage. Damage() and
 * DamagGlass() share GivenPoints, so one component pays its main reward once, whichever comes
 * first. Messages go to the truck found in awake(), and each sound except the tyre burst passes
 * one time gate. Explode() ends the sinking by clearing CanExplode and dropping the container to
 * its floor.
 */
#include "game/crush/car_damage2.hpp"

#include <climits>

#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/world_text.hpp"
#include "game/common/messages.hpp"
#include "game/common/tags.hpp"
#include "game/crush/crush_rules.hpp"

namespace game {

namespace {

void set_active(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.get()) o->set_active(on);
}

}  // namespace

CarDamage2::CarDamage2() {
  on(msg::Damage, &CarDamage2::Damage);
  on(msg::DamagGlass, &CarDamage2::DamagGlass);
}

void CarDamage2::awake() {
  myTransform = transform();
  if (IsNewCar) MyMainContainer = transform().parent();
  // Every awake() of a scene runs after the whole scene is built, so the truck is there.
  Car = engine().find_with_tag(tag::Player);
  MyAudio = game_object().get_component<engine::AudioSource>();
}

// The first hit pays by strength, and later ones only make the small crash sound and count toward
// the extra payment. Sinking comes before the reward test, so each hit lowers a new car, paid or
// not.
void CarDamage2::Damage(float collision) {
  if (IsNewCar) Sink();

  engine::AudioClipPtr sound;
  if (!GivenPoints) {
    const crush::FirstHit hit = crush::first_hit_payment(collision, haveWheels);
    points = hit.points;
    GivenPoints = true;
    if (hit.tears_wheels) {
      SwapWheels();
      // Played outside the gate, so the burst and the big crash can sound together.
      if (engine::AudioSource* audio = MyAudio.get(); audio && TyreExplode) audio->play_one_shot(TyreExplode);
      Pay(points, true);
      engine::send(Car.get(), msg::WheelTearing, points);
    } else {
      Pay(points, true);
      ShowLabel(points);
    }
    set_active(Dust, true);
    sound = crashbig;
  } else {
    sound = crashsmall;
  }
  PlayGated(sound);

  // Tested before this hit is added. The first hit counts too, and a payment starts the count
  // again from zero.
  const bool due = crush::extra_payment_due(ExtraPoints);
  ++ExtraPoints;
  if (due) {
    Pay(crush::kExtraPayment, false);
    ShowLabel(crush::kExtraPayment);
    ExtraPoints = 0;
  }
}

// Panes and lamps report "CarDamaged" like a car does, as the game always had it: the truck's rule
// script counts each of them as a smashed part.
void CarDamage2::DamagGlass(float collision) {
  if (GivenPoints) return;
  points = crush::glass_payment(collision);

  int shown = points;
  // A strong hit breaks every pane, provided the glass has mesh colliders. Otherwise only pane 0
  // breaks, and its box or first mesh collider is switched off.
  if (collision > crush::kBreakAllGlassStrength && !GlassMeshCollider.empty() && !BrokeExtraGlass) {
    BrokeExtraGlass = true;
    // The label shows the sum of the doubling series; the amount held after it means nothing.
    long long total = 0;
    // Each pane pays twice the one before: if the first pays 10, three panes pay 10, 20 and 40,
    // and the label shows 70.
    for (std::size_t i = 0; i < GlassToBreak.size(); ++i) {
      BreakPane(i);
      if (i < GlassMeshCollider.size())
        if (engine::MeshCollider* c = GlassMeshCollider[i].get()) c->set_enabled(false);
      Pay(points, true);
      total += points;
      points = crush::next_pane_payment(points);
    }
    shown = total > INT_MAX ? INT_MAX : static_cast<int>(total);
  } else if (GlassMeshCollider.empty()) {
    if (engine::BoxCollider* box = GlassBoxCollider.get()) {
      BreakPane(0);
      box->set_enabled(false);
      Pay(points, true);
    }
  } else {
    // A glass object whose pane list is empty has nothing to break and pays nothing.
    if (BreakPane(0)) {
      if (engine::MeshCollider* c = GlassMeshCollider[0].get()) c->set_enabled(false);
      Pay(points, true);
    }
  }

  GivenPoints = true;
  ShowLabel(shown);
  PlayGated(GlassBreak);
}

void CarDamage2::Explode() {
  engine::GameObject* explosion = Explosion.get();
  // An explosion object that is already active counts as having run, so it has to start hidden.
  if (!CanExplode || (explosion && explosion->active_self())) return;
  SwapWheels();
  CanExplode = false;
  if (explosion) explosion->set_active(true);
  engine::send(Car.get(), msg::CarTotalDamage);
  if (IsNewCar && MyMainContainer) {
    engine::Vec3 p = MyMainContainer->local_position();
    p.y = crush::kSinkFloor;
    MyMainContainer->set_local_position(p);
  }
}

void CarDamage2::BrakeRestOfGlass() {
  if (BrokeExtraGlass || GlassMeshCollider.empty()) return;
  BrokeExtraGlass = true;
  // A pane object without a damage component of its own simply ignores the message.
  for (const auto& pane : GlassToBreak)
    if (engine::Renderer* r = pane.get()) r->game_object().send(msg::DamagGlass, crush::kBreakRequestStrength);
}

void CarDamage2::BrakeFrontTailLights() {
  if (BrokeFrontTailLights) return;
  BrokeFrontTailLights = true;
  for (const auto& light : FrontTaileLights) engine::send(light.get(), msg::DamagGlass, crush::kBreakRequestStrength);
}

// Moves down by speed times frame time per call, so the depth depends on how many hits arrive. The
// clamp runs even when no move was made, which keeps the container from ending below the floor.
void CarDamage2::Sink() {
  if (!MyMainContainer) return;
  if (CanExplode && crush::may_sink(MyMainContainer->local_position().y))
    MyMainContainer->translate({0, -crush::kSinkSpeed * engine::Time::delta_time(), 0}, engine::Space::Self);
  engine::Vec3 p = MyMainContainer->local_position();
  p.y = crush::clamp_to_floor(p.y);
  MyMainContainer->set_local_position(p);
}

void CarDamage2::ShowLabel(int amount) {
  engine::ui::WorldText* label = Points3D.get();
  if (!label) return;
  label->text = crush::cash_label_text(amount);
  label->game_object().set_active(true);
}

// The extra payment passes false: it adds cash without counting as another smashed part.
void CarDamage2::Pay(int amount, bool counts_as_damage) {
  engine::GameObject* truck = Car.get();
  engine::send(truck, msg::AddCash, amount);
  if (counts_as_damage) engine::send(truck, msg::CarDamaged, amount);
}

void CarDamage2::PlayGated(const engine::AudioClipPtr& clip) {
  const float now = engine::Time::time();
  // Crash and glass sounds share this gate. With a fireRate of 2, a sound at 10 s blocks others up
  // to and including 12 s. A missing clip or source still uses up the turn.
  if (!(now > nextFire)) return;
  nextFire = now + fireRate;
  if (engine::AudioSource* audio = MyAudio.get(); audio && clip) audio->play_one_shot(clip);
}

void CarDamage2::SwapWheels() {
  set_active(myWheels01, false);
  set_active(myWheels02, false);
  set_active(myWheelsBroken01, true);
  set_active(myWheelsBroken02, true);
}

bool CarDamage2::BreakPane(std::size_t i) {
  if (i >= GlassToBreak.size()) return false;
  if (engine::Renderer* r = GlassToBreak[i].get()) r->set_enabled(false);
  if (i < glassbreak.size()) set_active(glassbreak[i], true);
  return true;
}

}  // namespace game
