// A side-view water surface: a row of segment objects ("WavePart") along the local x axis that
// move only up and down, each with a small mesh to the next one (a front face `Height` deep and
// a top face one unit deep). Every frame each inner segment is pulled toward the mean height of
// itself and its neighbours, with momentum and a very light damping, so a raised segment sends
// waves both ways; they never stop on their own. At start the middle segment is raised by 10.
#pragma once

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace game {

struct WaterLinePart {
  float height = 0;  // the height the segment is driven to
  float velocity = 0;
  engine::Ref<engine::GameObject> segmentObject;
  engine::MeshPtr mesh;       // none for the last segment
  engine::Vec2 boundsMin{0};  // world x, y of the top-left corner
  engine::Vec2 boundsMax{0};  // world x, y of the bottom-right corner
};

class WaterLine : public engine::Behaviour {
 public:
  float velocityDamping = 0.999999f;
  float timeScale = 25;
  int Width = 50;
  float Height = 10;
  engine::MaterialPtr material;
  engine::Color color{0, 0, 1, 1};

  WaterLine();
  void start() override;
  void update() override;

  void Initialize();
  // Raises segment i by `heightModifier`; an index outside the line does nothing.
  void Splash(int i, int heightModifier);
  // Raises by `force` every segment whose front face holds the point.
  void Splash(engine::Vec3 location, int force);
  void UpdateMeshVertices(int i);
  void InitializeTrianglesAndNormalsForMesh(int i);

  const std::vector<WaterLinePart>& get_parts() const { return parts; }
  int get_size() const { return size; }

 private:
  void splash_middle();  // the message "Splash": the middle segment raised by 10
  float local_y(int j) const;
  void set_local_y(int j, float y);
  std::vector<WaterLinePart> parts;
  int size = 0;
  float currentHeight = 0;
};

}  // namespace game
