/*
 * Two weight stores behind one interface: one forwards to a renderer through a weak link, dropping
 * writes once it is gone, the other keeps its own vector.
 */
#include "game/crush/blend_shape_weights.hpp"

namespace game {

float SkinnedShapeWeights::weight(int index) const {
  const engine::SkinnedMeshRenderer* r = renderer_.get();
  return r ? r->get_blend_shape_weight(index) : 0.0f;
}

void SkinnedShapeWeights::set_weight(int index, float weight) {
  if (engine::SkinnedMeshRenderer* r = renderer_.get()) r->set_blend_shape_weight(index, weight);
}

float StoredShapeWeights::weight(int index) const {
  return index >= 0 && index < static_cast<int>(w_.size()) ? w_[static_cast<std::size_t>(index)] : 0.0f;
}

void StoredShapeWeights::set_weight(int index, float weight) {
  // Counted before the range check, so a dropped write counts too.
  ++writes;
  if (index < 0 || index > 1024) return;
  // Grows to fit: writing index 5 first makes six entries, with 0 to 4 reading 0.
  if (index >= static_cast<int>(w_.size())) w_.resize(static_cast<std::size_t>(index) + 1, 0.0f);
  w_[static_cast<std::size_t>(index)] = weight;
}

std::shared_ptr<BlendShapeWeights> skinned_weights_of(engine::GameObject& object) {
  auto* r = object.get_component<engine::SkinnedMeshRenderer>();
  if (!r) return nullptr;
  return std::make_shared<SkinnedShapeWeights>(r);
}

}  // namespace game
