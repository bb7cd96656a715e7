/*
 * Carries the body's damage over to the hood, trunk and doors, and turns hits into pressure. On
 * each update a follower scales hub read-backs through `share` and assigns them to its panel's
 * pressures; a door then checks its own read-backs for a falling mirror or a breaking window. Hits
 * take a separate path: `take_hit` adds the hit's value to `setAvalue`, and `hit_panel` passes
 * that total to the panel. `ColliderScript` does the same for the hub's own channels.
 */
#include "game/crush/shape_followers.hpp"

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/crush/lifetimes.hpp"

namespace game {

namespace {

// Looks the component up on each call and gives null for an empty reference or an object without
// that panel, so callers must check.
template <class Panel>
Panel* panel_of(const engine::Ref<engine::GameObject>& object) {
  engine::GameObject* g = object.get();
  return g ? g->get_component<Panel>() : nullptr;
}

// A missing body counts as zero mass and speed, which drops its half of the hit energy.
void mass_and_speed(const engine::Rigidbody* body, float& mass, float& speed) {
  mass = body ? body->mass() : 0.0f;
  speed = body ? glm::length(body->velocity()) : 0.0f;
}

}  // namespace

// Example: a 1000 kg car at 10 m/s against a standing body gives 0.5 × 1000 × 10 = 5000, and 5000
// / 500 adds 10 to `setAvalue`.
void KitFollower::take_hit(engine::Rigidbody* other) {
  const engine::GameObject* c = car.get();
  mass_and_speed(c ? c->get_component<engine::Rigidbody>() : nullptr, carMass, carSpeed);
  mass_and_speed(other, hitMass, hitSpeed);
  setAvalue += shape_kit::hit_energy(carMass, carSpeed, hitMass, hitSpeed) / shape_kit::kHitEnergyPerPressure;
  engine::log::debug("Hitted!!");
}

// The order matters: `hit_panel` reads the `setAvalue` that `take_hit` has just raised. That value
// is a running total which nothing here clears.
void KitFollower::HitMe(engine::Rigidbody* CurRigBody) {
  take_hit(CurRigBody);
  hit_panel();
}

// ---- hood

void MovalPartsDeformation::update() {
  HoodMeshScript* hood = panel_of<HoodMeshScript>(ShapeObject);
  const MeshShapeValue* hub = hub_of(BodyShapeObject);
  // With either end missing, the panel keeps the pressures it last received.
  if (!hood || !hub) return;
  // Assigned, not added, so the pressures track the body instead of building up frame by frame.
  // The hood's `preasureTop` is left out because hits own it.
  hood->preasureFront = share(hub->getPreasureFront);
  hood->preasureSideL = share(hub->getPreasureSideFL);
  hood->preasureSideR = share(hub->getPreasureSideFR);
}

void MovalPartsDeformation::hit_panel() {
  if (HoodMeshScript* hood = panel_of<HoodMeshScript>(ShapeObject)) hood->preasureTop += setAvalue;
}

// ---- trunk

void TrunkMovalPartsDeformation::update() {
  TrunkMeshScript* trunk = panel_of<TrunkMeshScript>(ShapeObject);
  const MeshShapeValue* hub = hub_of(BodyShapeObject);
  if (!trunk || !hub) return;
  // One rear side weight feeds both the top and the side pressure of its half. `preasureTop` and
  // `preasureBack` are not written here, so what hits add to them stays.
  trunk->preasureTopL = trunk->preasureSideL = share(hub->getPreasureSideBackL);
  trunk->preasureTopR = trunk->preasureSideR = share(hub->getPreasureSideBackR);
  trunk->preasureBackL = share(hub->getPreasureBackL);
  trunk->preasureBackR = share(hub->getPreasureBackR);
}

// The flags are independent: both may be set, and with neither the trunk is unchanged although
// `setAvalue` has grown.
void TrunkMovalPartsDeformation::hit_panel() {
  TrunkMeshScript* trunk = panel_of<TrunkMeshScript>(ShapeObject);
  if (!trunk) return;
  if (topCollider) trunk->preasureTop += setAvalue;
  if (rearCollider) trunk->preasureBack += setAvalue;
}

// ---- doors

void KitDoorFollower::ready() {
  // Missing parts do not disable the door: it goes on following the body, and the mirror and the
  // window are ruled out separately.
  if (!actualMirror) {
    engine::log::error(game_object().name + ": no mirror on the car; the mirror is skipped");
    mirror_ok_ = false;
  }
  if (!window || !brokenGlass) {
    engine::log::error(game_object().name + ": no window or broken-window template; the window is skipped");
    window_ok_ = false;
  }
}

void DoorLMovalPartsDeformation::ready() {
  KitDoorFollower::ready();
  // The base check has already reported a missing mirror, so this speaks up only when there is a
  // mirror but no template to replace it.
  if (!mirrorL && actualMirror) {
    engine::log::error(game_object().name + ": no fallen-mirror template; the mirror is skipped");
    // Emptying the reference is what stops the drop: `pieces` then gets no object and leaves the
    // mirror step alone. `mirror_ok_` is private to the base class.
    actualMirror.reset();
  }
}

// Same order and same effect as on the left door, with the right door's template.
void DoorRMovalPartsDeformation::ready() {
  KitDoorFollower::ready();
  if (!mirrorR && actualMirror) {
    engine::log::error(game_object().name + ": no fallen-mirror template; the mirror is skipped");
    actualMirror.reset();
  }
}

// The caller passes the door mesh's read-backs, not the pressures it has just written. Each part
// goes once, and its flag is set only when its object was really there to hide.
void KitDoorFollower::pieces(const engine::Template& mirror, float top, float side_back, float side_front) {
  if (!generateParts) return;
  if (shape_kit::door_drops_mirror(side_front) && !mirrorGenerated && mirror_ok_) {
    if (engine::GameObject* m = actualMirror.get()) {
      m->set_active(false);
      // A fixed rotation, so the fallen mirror starts out turned the same way whatever the car's
      // heading; the window piece below takes its window's rotation.
      engine().instantiate(mirror, m->transform().position(), engine::Quat(1, 0, 0, 0));
      mirrorGenerated = true;
    }
  }
  // Side front alone breaks the window at 3 but drops the mirror only at 5, so a value of 4 leaves
  // the mirror on.
  if (shape_kit::door_breaks_window(top, side_back, side_front) && !windoGetBroken && window_ok_) {
    if (engine::GameObject* w = window.get()) {
      w->set_active(false);
      engine::GameObject* piece = engine().instantiate(brokenGlass, w->transform().position(),
                                                       w->transform().rotation());
      // Without the lifetime component or the car's menu, the piece keeps the lifetime it came
      // with.
      if (piece)
        if (auto* life = piece->get_component<BrokenWindowLifeTime>())
          if (const CarDestructionMenu* m = menu()) life->glassLifeTime = m->brokenGlassLifeTime;
      windoGetBroken = true;
    }
  }
}

void DoorLMovalPartsDeformation::update() {
  LeftDoorMeshScript* door = panel_of<LeftDoorMeshScript>(ShapeObject);
  const MeshShapeValue* hub = hub_of(BodyShapeObject);
  if (!door || !hub) return;
  // The hub has a single top channel, which both doors take in full; the other two come from the
  // door's own side.
  door->preasureTopL = share(hub->getPreasureTop);
  door->preasureSideFrontL = share(hub->getPreasureDoorL);
  door->preasureSideBackL = share(hub->getPreasureSideBackL);
  pieces(mirrorL, door->getPreasureTopL, door->getPreasureSideBackL, door->getPreasureSideFrontL);
}

void DoorLMovalPartsDeformation::hit_panel() {
  if (LeftDoorMeshScript* door = panel_of<LeftDoorMeshScript>(ShapeObject)) {
    door->preasureSideBackL += setAvalue;
    door->preasureSideFrontL += setAvalue;
  }
}

// Mirrors the left door, using the hub's right-hand door and rear side channels.
void DoorRMovalPartsDeformation::update() {
  RightDoorMeshScript* door = panel_of<RightDoorMeshScript>(ShapeObject);
  const MeshShapeValue* hub = hub_of(BodyShapeObject);
  if (!door || !hub) return;
  door->preasureTopR = share(hub->getPreasureTop);
  door->preasureSideFrontR = share(hub->getPreasureDoorR);
  door->preasureSideBackR = share(hub->getPreasureSideBackR);
  pieces(mirrorR, door->getPreasureTopR, door->getPreasureSideBackR, door->getPreasureSideFrontR);
}

void DoorRMovalPartsDeformation::hit_panel() {
  if (RightDoorMeshScript* door = panel_of<RightDoorMeshScript>(ShapeObject)) {
    door->preasureSideBackR += setAvalue;
    door->preasureSideFrontR += setAvalue;
  }
}

// ---- body colliders

void ColliderScript::HitMe(engine::Rigidbody* CurRigBody) {
  float car_mass = 0, car_speed = 0, mass = 0, speed = 0;
  const engine::GameObject* c = car.get();
  mass_and_speed(c ? c->get_component<engine::Rigidbody>() : nullptr, car_mass, car_speed);
  mass_and_speed(CurRigBody, mass, speed);
  // Added before the hub is looked up, so a hit without a hub still counts towards the next one.
  setAvalue += shape_kit::hit_energy(car_mass, car_speed, mass, speed) / shape_kit::kHitEnergyPerPressure;
  MeshShapeValue* hub = hub_of(ShapeObject);
  if (!hub) return;
  // Must stay in shape_kit::Channel order, since the index is cast to a channel below.
  const bool flags[shape_kit::kChannels] = {bpreasureFront,     bpreasureFrontL, bpreasureFrontR, bpreasureSideFL,
                                            bpreasureSideFR,    bpreasureDoorL,  bpreasureDoorR,  bpreasureSideBackL,
                                            bpreasureSideBackR, bpreasureTop,    bpreasureBack,   bpreasureBackL,
                                            bpreasureBackR};
  for (int i = 0; i < shape_kit::kChannels; ++i) {
    if (!flags[i]) continue;
    const auto ch = static_cast<shape_kit::Channel>(i);
    hub->pressure(ch) += setAvalue;
    testValueOfMeshShape = hub->readback(ch);
  }
}

}  // namespace game
