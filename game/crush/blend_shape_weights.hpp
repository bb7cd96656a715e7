// The blend-shape kit reads and writes its meshes only through this small store: a weight by
// blend-shape index (0..100 as authored, not clamped). In play it is an adapter over the
// object's `engine::SkinnedMeshRenderer`; tests put a plain store in its place.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/render/renderer.hpp"

namespace game {

class BlendShapeWeights {
 public:
  virtual ~BlendShapeWeights() = default;
  virtual float weight(int index) const = 0;  // 0 for an index the mesh lacks
  virtual void set_weight(int index, float weight) = 0;
};

class SkinnedShapeWeights final : public BlendShapeWeights {
 public:
  explicit SkinnedShapeWeights(engine::SkinnedMeshRenderer* renderer) : renderer_(renderer) {}
  float weight(int index) const override;
  void set_weight(int index, float weight) override;

 private:
  engine::Ref<engine::SkinnedMeshRenderer> renderer_;
};

// A plain store: every index reads what was last written (0 before).
class StoredShapeWeights final : public BlendShapeWeights {
 public:
  float weight(int index) const override;
  void set_weight(int index, float weight) override;
  int writes = 0;  // every set_weight call

 private:
  std::vector<float> w_;
};

// The store of an object: the adapter over its skinned mesh renderer, or none without one.
std::shared_ptr<BlendShapeWeights> skinned_weights_of(engine::GameObject& object);

}  // namespace game
