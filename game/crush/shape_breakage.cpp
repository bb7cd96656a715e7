/*
 * Turns shape weights into visible damage: panes swapped for broken pieces, tyres hidden,
 * colliders pushed in and shrunk. Panes and tyres poll the body hub in `update` and run its
 * read-backs through the rule tables, while a collider reads one shape straight from its source
 * mesh. Each component keeps its own one-way state, a flag per pane or tyre and the highest weight
 * seen by a collider, so a falling weight repairs nothing. `ready` has to run first, since it
 * marks the usable panes and stores the colliders' base pose.
 */
#include "game/crush/shape_breakage.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/crush/lifetimes.hpp"

namespace game {

using shape_kit::glass_rules;

// Row i is tested with row i of glass_rules(), so the two tables must be reordered together. The
// rear reflectors and lights come right before left in both.
const std::array<breakingGlassScript::PaneSlot, shape_kit::kPanes> breakingGlassScript::kSlots = {{
    {&breakingGlassScript::reflectorGlassFL, &breakingGlassScript::brokenReflectorGlassFL,
     &breakingGlassScript::reflectorFL},
    {&breakingGlassScript::reflectorGlassFR, &breakingGlassScript::brokenReflectorGlassFR,
     &breakingGlassScript::reflectorFR},
    {&breakingGlassScript::windowFront, &breakingGlassScript::brokenWindowFront, &breakingGlassScript::windowF},
    {&breakingGlassScript::windowRL, &breakingGlassScript::brokenWindowRL, &breakingGlassScript::windowRearL},
    {&breakingGlassScript::windowRR, &breakingGlassScript::brokenWindowRR, &breakingGlassScript::windowRearR},
    {&breakingGlassScript::windowBack, &breakingGlassScript::brokenWindowBack, &breakingGlassScript::windowRear},
    {&breakingGlassScript::reflectorGlassRR, &breakingGlassScript::brokenReflectorGlassRR,
     &breakingGlassScript::reflectorGlassRearR},
    {&breakingGlassScript::reflectorGlassRL, &breakingGlassScript::brokenReflectorGlassRL,
     &breakingGlassScript::reflectorGlassRearL},
    {&breakingGlassScript::lightGlassRR, &breakingGlassScript::brokenLightGlassRR,
     &breakingGlassScript::lightGlassRearR},
    {&breakingGlassScript::lightGlassRL, &breakingGlassScript::brokenLightGlassRL,
     &breakingGlassScript::lightGlassRearL},
}};

// The lifetime is copied once, so a later change in the menu does not reach this car's glass. An
// incomplete pane is only logged and skipped; the component stays enabled for the others.
void breakingGlassScript::ready() {
  if (const CarDestructionMenu* m = menu()) glassLifeTime = m->brokenGlassLifeTime;
  for (int i = 0; i < shape_kit::kPanes; ++i) {
    const PaneSlot& s = kSlots[static_cast<std::size_t>(i)];
    usable_[static_cast<std::size_t>(i)] = static_cast<bool>(this->*s.pane) && static_cast<bool>(this->*s.broken);
    if (!usable_[static_cast<std::size_t>(i)])
      engine::log::error(game_object().name + ": pane " + glass_rules()[static_cast<std::size_t>(i)].name +
                         " or its broken template missing; that pane is skipped");
  }
}

void breakingGlassScript::update() {
  const MeshShapeValue* hub = hub_of(body);
  if (!hub) return;
  // One snapshot serves the whole loop, so all panes are judged on the same weights.
  const shape_kit::BodyWeights w = hub->readbacks();
  for (int i = 0; i < shape_kit::kPanes; ++i) {
    const auto idx = static_cast<std::size_t>(i);
    const PaneSlot& s = kSlots[idx];
    // The flag comes first: a pane whose flag is already true is left as it is, whatever the
    // weights.
    if (this->*s.flag || !usable_[idx] || !shape_kit::breaks(glass_rules()[idx], w)) continue;
    engine::GameObject* pane = (this->*s.pane).get();
    if (!pane) continue;
    engine::GameObject* piece = engine().instantiate(this->*s.broken, pane->transform().position(),
                                                     pane->transform().rotation());
    // Without a piece, or without the lifetime component on it, the pane is still hidden and
    // flagged below, so the spawn is not tried again on the next frame.
    if (piece)
      if (auto* life = piece->get_component<BrokenWindowLifeTime>()) life->glassLifeTime = glassLifeTime;
    pane->set_active(false);
    this->*s.flag = true;
  }
}

// ---- tyres

void TireDestructionScript::ready() {
  if (!tire || !wheelCollider) fail("no tyre or wheel collider");
}

// Bursts at most once, on the first flagged corner whose rule is met; with no corner flagged
// nothing happens.
void TireDestructionScript::update() {
  if (burst) return;
  const CarDestructionMenu* m = menu();
  const MeshShapeValue* hub = hub_of(bodyObject);
  if (!m || !m->destroyableTire || !hub) return;
  const shape_kit::BodyWeights w = hub->readbacks();
  // Same order as tyre_rules(), because c indexes both.
  const bool corner[4] = {FL, FR, RL, RR};
  for (int c = 0; c < 4; ++c) {
    if (!corner[c] || !shape_kit::breaks(shape_kit::tyre_rules()[static_cast<std::size_t>(c)], w)) continue;
    if (engine::GameObject* t = tire.get()) t->set_active(false);
    if (engine::WheelCollider* wc = wheelCollider.get()) wc->settings.radius = shape_kit::kBurstTyreRadius;
    burst = true;
    return;
  }
}

// ---- colliders

void MoveCollider::ready() {
  // Each pose is computed from this stored base, not from the current transform, so repeated steps
  // do not add up.
  basePosition = transform().local_position();
  baseScale = transform().local_scale();
  if (!objectForDeformation) fail("no source mesh");
}

void MoveCollider::update() {
  engine::GameObject* src = objectForDeformation.get();
  if (!src) return;
  // Sources that are not flagged, or whose component is missing, become null and are passed over.
  KitShapeMesh* sources[5] = {
      body ? src->get_component<MeshShapeValue>() : nullptr,
      hood ? src->get_component<HoodMeshScript>() : nullptr,
      trunk ? src->get_component<TrunkMeshScript>() : nullptr,
      doorL ? src->get_component<LeftDoorMeshScript>() : nullptr,
      doorR ? src->get_component<RightDoorMeshScript>() : nullptr,
  };
  for (KitShapeMesh* m : sources) {
    if (!m) continue;
    actualDeformation = m->GetSingleValueOfShape(ShapeID);
    // All sources share one saved maximum, so the largest weight wins: 30, 50 and 40 step the
    // collider to 30, then 50, and the 40 is ignored. The maximum starts at 0, so an undeformed
    // mesh moves nothing.
    if (actualDeformation > lastSavedDeformation) {
      lastSavedDeformation = actualDeformation;
      step(actualDeformation);
    }
  }
}

// Right after `update` this finds nothing to do; it acts only if `actualDeformation` has been
// raised from elsewhere.
void MoveCollider::CheckDifference() {
  if (actualDeformation > lastSavedDeformation) {
    lastSavedDeformation = actualDeformation;
    step(actualDeformation);
  }
}

void MoveCollider::step(float d) {
  shape_kit::ColliderPose pose;
  // On false the pose has not been filled in and must not be read.
  if (!shape_kit::collider_pose(d, destroyed, x, y, z, multiplayer, scaleObject, basePosition, baseScale, pose)) return;
  const engine::Vec3 offset = pose.position - basePosition;
  xPos = offset.x;
  yPos = offset.y;
  zPos = offset.z;
  transform().set_local_position(pose.position);
  transform().set_local_scale(pose.scale);
  if (pose.destroyed) destroyed = true;
}

}  // namespace game
