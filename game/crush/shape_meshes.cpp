/*
 * Gives the kit's parts a common start-up and lets mesh pressures and read-backs be reached by
 * number. `KitPart::start` finds the car's menu, stores the sensitivity and then calls the part's
 * `ready`; a part that fails is logged and switched off. Each table row pairs a pressure, which
 * followers and hits write, with the read-back that breakage and followers consult. The dashboard
 * and seats skip the pressures and copy hub read-backs straight into their own shape weights.
 */
#include "game/crush/shape_meshes.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "game/crush/lifetimes.hpp"

namespace game {

using shape_kit::Channel;

// The sensitivity is set before `ready`, so a part may rely on it there. Without a menu `ready` is
// not called at all.
void KitPart::start() {
  if (!menu()) {
    fail("car without CarDestructionMenu");
    return;
  }
  sensitivity = shape_kit::usable_sensitivity(menu()->bodySensitivity);
  ready();
}

// Looked up afresh on each call and null when the car reference is empty or the car has no menu,
// so callers test the result.
CarDestructionMenu* KitPart::menu() const {
  const engine::GameObject* c = car.get();
  return c ? c->get_component<CarDestructionMenu>() : nullptr;
}

// Disables the whole component, so it suits only a missing part that the component cannot work
// without.
void KitPart::fail(std::string_view what) {
  engine::log::error(std::string(kind_) + " on " + engine::escape_control(game_object().name) + ": " +
                     std::string(what) + "; skipped");
  set_enabled(false);
}

// Found on first use and then kept, so a mesh can be asked for a weight before its own start has
// run. A failed search is not remembered and is repeated on the next call.
BlendShapeWeights* KitShapeMesh::store() {
  if (!weights) weights = skinned_weights_of(game_object());
  return weights.get();
}

void KitShapeMesh::ready() {
  if (!store()) fail("no skinned mesh renderer");
}

// A mesh without weights reads as 0, which `MoveCollider` treats as undeformed.
float KitShapeMesh::GetSingleValueOfShape(int idOfShape) {
  BlendShapeWeights* w = store();
  return w ? w->weight(idOfShape) : 0.0f;
}

// Rows follow shape_kit::Channel, because channels are used as indices into this table. The
// compiler cannot catch two swapped rows; damage would simply show up in the wrong place.
const ShapeChannels<MeshShapeValue, 13> MeshShapeValue::kChannels = {{
    {&MeshShapeValue::preasureFront, &MeshShapeValue::getPreasureFront},
    {&MeshShapeValue::preasureFrontL, &MeshShapeValue::getPreasureFrontL},
    {&MeshShapeValue::preasureFrontR, &MeshShapeValue::getPreasureFrontR},
    {&MeshShapeValue::preasureSideFL, &MeshShapeValue::getPreasureSideFL},
    {&MeshShapeValue::preasureSideFR, &MeshShapeValue::getPreasureSideFR},
    {&MeshShapeValue::preasureDoorL, &MeshShapeValue::getPreasureDoorL},
    {&MeshShapeValue::preasureDoorR, &MeshShapeValue::getPreasureDoorR},
    {&MeshShapeValue::preasureSideBackL, &MeshShapeValue::getPreasureSideBackL},
    {&MeshShapeValue::preasureSideBackR, &MeshShapeValue::getPreasureSideBackR},
    {&MeshShapeValue::preasureTop, &MeshShapeValue::getPreasureTop},
    {&MeshShapeValue::preasureBack, &MeshShapeValue::getPreasureBack},
    {&MeshShapeValue::preasureBackL, &MeshShapeValue::getPreasureBackL},
    {&MeshShapeValue::preasureBackR, &MeshShapeValue::getPreasureBackR},
}};

// Returns a copy indexed by channel, so the caller's values stay fixed while it tests its rules.
shape_kit::BodyWeights MeshShapeValue::readbacks() const {
  shape_kit::BodyWeights w{};
  for (int i = 0; i < shape_kit::kChannels; ++i) w[static_cast<std::size_t>(i)] = readback(static_cast<Channel>(i));
  return w;
}

// The hood has its own numbering with the top first, so a body Channel must not be used here:
// Front is 0 there but 1 in this table.
const ShapeChannels<HoodMeshScript, 4> HoodMeshScript::kChannels = {{
    {&HoodMeshScript::preasureTop, &HoodMeshScript::getPreasureTop},
    {&HoodMeshScript::preasureFront, &HoodMeshScript::getPreasureFront},
    {&HoodMeshScript::preasureSideL, &HoodMeshScript::getPreasureSideL},
    {&HoodMeshScript::preasureSideR, &HoodMeshScript::getPreasureSideR},
}};

// The trunk has whole-width top and back rows beside the left and right ones. The follower fills
// the six sided pressures, and hits raise the two whole-width ones.
const ShapeChannels<TrunkMeshScript, 8> TrunkMeshScript::kChannels = {{
    {&TrunkMeshScript::preasureTop, &TrunkMeshScript::getPreasureTop},
    {&TrunkMeshScript::preasureTopL, &TrunkMeshScript::getPreasureTopL},
    {&TrunkMeshScript::preasureTopR, &TrunkMeshScript::getPreasureTopR},
    {&TrunkMeshScript::preasureSideL, &TrunkMeshScript::getPreasureSideL},
    {&TrunkMeshScript::preasureSideR, &TrunkMeshScript::getPreasureSideR},
    {&TrunkMeshScript::preasureBack, &TrunkMeshScript::getPreasureBack},
    {&TrunkMeshScript::preasureBackL, &TrunkMeshScript::getPreasureBackL},
    {&TrunkMeshScript::preasureBackR, &TrunkMeshScript::getPreasureBackR},
}};

// The door's follower passes all three of these read-backs to `pieces`, which decides on the
// mirror and the window.
const ShapeChannels<LeftDoorMeshScript, 3> LeftDoorMeshScript::kChannels = {{
    {&LeftDoorMeshScript::preasureTopL, &LeftDoorMeshScript::getPreasureTopL},
    {&LeftDoorMeshScript::preasureSideFrontL, &LeftDoorMeshScript::getPreasureSideFrontL},
    {&LeftDoorMeshScript::preasureSideBackL, &LeftDoorMeshScript::getPreasureSideBackL},
}};

// Kept in the same row order as the left door: top, side front, side back.
const ShapeChannels<RightDoorMeshScript, 3> RightDoorMeshScript::kChannels = {{
    {&RightDoorMeshScript::preasureTopR, &RightDoorMeshScript::getPreasureTopR},
    {&RightDoorMeshScript::preasureSideFrontR, &RightDoorMeshScript::getPreasureSideFrontR},
    {&RightDoorMeshScript::preasureSideBackR, &RightDoorMeshScript::getPreasureSideBackR},
}};

// Null when the reference is empty or the object is not a hub; the callers then skip their work
// and leave earlier results standing.
MeshShapeValue* hub_of(const engine::Ref<engine::GameObject>& object) {
  engine::GameObject* g = object.get();
  return g ? g->get_component<MeshShapeValue>() : nullptr;
}

// The read-backs are copied as they are, without the division by sensitivity that the followers
// apply.
void DashboardScript::update() {
  BlendShapeWeights* w = store();
  const MeshShapeValue* hub = hub_of(body);
  if (!w || !hub) return;
  w->set_weight(0, hub->getPreasureDoorL);
  w->set_weight(1, hub->getPreasureDoorR);
}

// Each rear side weight drives two shapes, even numbers on the left and odd on the right. Example:
// left 12 and right 0 set shapes 0 and 2 to 12, and 1 and 3 to 0.
void SeatsScript::update() {
  BlendShapeWeights* w = store();
  const MeshShapeValue* hub = hub_of(body);
  if (!w || !hub) return;
  w->set_weight(0, hub->getPreasureSideBackL);
  w->set_weight(2, hub->getPreasureSideBackL);
  w->set_weight(1, hub->getPreasureSideBackR);
  w->set_weight(3, hub->getPreasureSideBackR);
}

}  // namespace game
