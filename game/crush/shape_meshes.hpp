// The meshes of the blend-shape destruction kit. Every kit component names the car's root
// (`car`, carrying `CarDestructionMenu`) and reads its sensitivity s right after creation; a part
// whose car lacks the settings logs one error line and stays switched off.
//
// The body hub `MeshShapeValue` and the panels (hood, trunk, doors) drive their shapes every frame:
// weight i = pressure i × s, then each read-back field = the weight read back. The dashboard and
// the seats follow the hub's read-backs as they are.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/core/object.hpp"
#include "game/crush/blend_shape_weights.hpp"
#include "game/crush/shape_kit_rules.hpp"

namespace game {

class CarDestructionMenu;

class KitPart : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> car;  // scene: the car's root with its CarDestructionMenu
  float sensitivity = 0;                // s, read right after creation (a non-finite one reads 0)

  void start() override;

 protected:
  explicit KitPart(std::string_view kind) : kind_(kind) {}
  CarDestructionMenu* menu() const;
  // One error line naming the part, then the part is switched off.
  void fail(std::string_view what);
  virtual void ready() {}  // after a successful start

 private:
  std::string_view kind_;
};

// A kit mesh: its blend-shape store is the adapter over its own skinned mesh renderer unless a
// store was given.
class KitShapeMesh : public KitPart {
 public:
  std::shared_ptr<BlendShapeWeights> weights;
  float GetSingleValueOfShape(int idOfShape);

 protected:
  using KitPart::KitPart;
  BlendShapeWeights* store();
  void ready() override;
};

// Pressure and read-back fields by shape index, as one table per kind.
template <class D, std::size_t N>
using ShapeChannels = std::array<std::pair<float D::*, float D::*>, N>;

template <class D, std::size_t N>
class DrivenShapeMesh : public KitShapeMesh {
 public:
  void update() override {
    BlendShapeWeights* w = store();
    if (!w) return;
    D& self = static_cast<D&>(*this);
    for (std::size_t i = 0; i < N; ++i) {
      const auto& [pressure, readback] = D::kChannels[i];
      w->set_weight(static_cast<int>(i), self.*pressure * sensitivity);
      self.*readback = w->weight(static_cast<int>(i));
    }
  }

 protected:
  using KitShapeMesh::KitShapeMesh;
};

class MeshShapeValue final : public DrivenShapeMesh<MeshShapeValue, 13> {
 public:
  MeshShapeValue() : DrivenShapeMesh("MeshShapeValue") {}
  float preasureFront = 0, preasureFrontL = 0, preasureFrontR = 0, preasureSideFL = 0, preasureSideFR = 0,
        preasureDoorL = 0, preasureDoorR = 0, preasureSideBackL = 0, preasureSideBackR = 0, preasureTop = 0,
        preasureBack = 0, preasureBackL = 0, preasureBackR = 0;
  float getPreasureFront = 0, getPreasureFrontL = 0, getPreasureFrontR = 0, getPreasureSideFL = 0,
        getPreasureSideFR = 0, getPreasureDoorL = 0, getPreasureDoorR = 0, getPreasureSideBackL = 0,
        getPreasureSideBackR = 0, getPreasureTop = 0, getPreasureBack = 0, getPreasureBackL = 0, getPreasureBackR = 0;
  static const ShapeChannels<MeshShapeValue, 13> kChannels;

  // The pressure and read-back of a body channel.
  float& pressure(shape_kit::Channel c) { return this->*kChannels[static_cast<std::size_t>(c)].first; }
  float readback(shape_kit::Channel c) const { return this->*kChannels[static_cast<std::size_t>(c)].second; }
  shape_kit::BodyWeights readbacks() const;
};

class HoodMeshScript final : public DrivenShapeMesh<HoodMeshScript, 4> {
 public:
  HoodMeshScript() : DrivenShapeMesh("HoodMeshScript") {}
  float preasureTop = 0, preasureFront = 0, preasureSideL = 0, preasureSideR = 0;
  float getPreasureTop = 0, getPreasureFront = 0, getPreasureSideL = 0, getPreasureSideR = 0;
  static const ShapeChannels<HoodMeshScript, 4> kChannels;
};

class TrunkMeshScript final : public DrivenShapeMesh<TrunkMeshScript, 8> {
 public:
  TrunkMeshScript() : DrivenShapeMesh("TrunkMeshScript") {}
  float preasureTop = 0, preasureTopL = 0, preasureTopR = 0, preasureSideL = 0, preasureSideR = 0, preasureBack = 0,
        preasureBackL = 0, preasureBackR = 0;
  float getPreasureTop = 0, getPreasureTopL = 0, getPreasureTopR = 0, getPreasureSideL = 0, getPreasureSideR = 0,
        getPreasureBack = 0, getPreasureBackL = 0, getPreasureBackR = 0;
  static const ShapeChannels<TrunkMeshScript, 8> kChannels;
};

class LeftDoorMeshScript final : public DrivenShapeMesh<LeftDoorMeshScript, 3> {
 public:
  LeftDoorMeshScript() : DrivenShapeMesh("LeftDoorMeshScript") {}
  float preasureTopL = 0, preasureSideFrontL = 0, preasureSideBackL = 0;
  float getPreasureTopL = 0, getPreasureSideFrontL = 0, getPreasureSideBackL = 0;
  static const ShapeChannels<LeftDoorMeshScript, 3> kChannels;
};

class RightDoorMeshScript final : public DrivenShapeMesh<RightDoorMeshScript, 3> {
 public:
  RightDoorMeshScript() : DrivenShapeMesh("RightDoorMeshScript") {}
  float preasureTopR = 0, preasureSideFrontR = 0, preasureSideBackR = 0;
  float getPreasureTopR = 0, getPreasureSideFrontR = 0, getPreasureSideBackR = 0;
  static const ShapeChannels<RightDoorMeshScript, 3> kChannels;
};

// Interior meshes: weights straight from the hub's read-backs (no sensitivity).
class DashboardScript final : public KitShapeMesh {
 public:
  DashboardScript() : KitShapeMesh("DashboardScript") {}
  engine::Ref<engine::GameObject> body;  // the hub's object
  void update() override;
};

class SeatsScript final : public KitShapeMesh {
 public:
  SeatsScript() : KitShapeMesh("SeatsScript") {}
  engine::Ref<engine::GameObject> body;
  void update() override;
};

// The hub on an object, or null.
MeshShapeValue* hub_of(const engine::Ref<engine::GameObject>& object);

}  // namespace game
