/*
 * Simulates a wave along a row of objects whose local heights are the real state; the part records
 * hold targets, velocities and world bounds derived from them. Initialising builds every segment,
 * then the meshes between neighbours, then makes the first splash. Each update computes all
 * targets, moves all segments and only then rebuilds the meshes, because a mesh spans two
 * segments.
 */
#include "game/effects/water_line.hpp"

#include <algorithm>

#include "engine/render/renderer.hpp"

namespace game {

WaterLine::WaterLine() { on("Splash", &WaterLine::splash_middle); }

void WaterLine::start() { Initialize(); }

void WaterLine::Initialize() {
  // A negative width counts as 0: no segments are made, the opening splash falls outside the line,
  // and update returns before it touches the empty list.
  size = std::max(0, Width);
  currentHeight = Height;
  if (material) material->set_color(color);
  parts.assign(static_cast<std::size_t>(size), WaterLinePart{});
  for (int i = 0; i < size; ++i) {
    engine::GameObject* g = engine().create_object("WavePart");
    g->transform().set_parent(&transform(), false);
    // Centred by whole-number division: 50 segments stand at x -25 to 24, with segment 25, the one
    // splashed below, at 0.
    g->transform().set_local_position({static_cast<float>(i - size / 2), 0, 0});
    parts[static_cast<std::size_t>(i)].segmentObject = g;
  }
  for (int i = 0; i + 1 < size; ++i) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "WavePart";
    mesh->mark_dynamic();
    // Stored before the two calls below, which return early for a part without a mesh.
    parts[static_cast<std::size_t>(i)].mesh = mesh;
    engine::GameObject* g = parts[static_cast<std::size_t>(i)].segmentObject.get();
    auto* filter = g->add_component<engine::MeshFilter>();
    auto* renderer = g->add_component<engine::MeshRenderer>();
    UpdateMeshVertices(i);
    InitializeTrianglesAndNormalsForMesh(i);
    filter->set_shared_mesh(mesh);
    if (material) renderer->set_shared_material(material);
  }
  Splash(size / 2, 10);
}

float WaterLine::local_y(int j) const {
  const engine::GameObject* g = parts[static_cast<std::size_t>(j)].segmentObject.get();
  return g ? g->transform().local_position().y : 0.0f;
}

void WaterLine::set_local_y(int j, float y) {
  if (engine::GameObject* g = parts[static_cast<std::size_t>(j)].segmentObject.get()) {
    engine::Vec3 p = g->transform().local_position();
    p.y = y;
    g->transform().set_local_position(p);
  }
}

void WaterLine::Splash(int i, int heightModifier) {
  if (i < 0 || i >= size) return;
  set_local_y(i, local_y(i) + static_cast<float>(heightModifier));
}

void WaterLine::Splash(engine::Vec3 location, int force) {
  for (int i = 0; i + 1 < size; ++i) {
    const WaterLinePart& p = parts[static_cast<std::size_t>(i)];
    // boundsMin is the top corner, so its y is the larger one and the y tests run downward. With
    // the line at the world origin and at rest, segment 25 spans x 0 to 1 and y 0 to -10, so (0.5,
    // -3) raises it. The right edge is left out, so a point on a shared edge counts for one
    // segment only.
    if (p.boundsMin.x <= location.x && location.x < p.boundsMax.x && location.y <= p.boundsMin.y &&
        location.y > p.boundsMax.y)
      Splash(i, force);
  }
}

void WaterLine::UpdateMeshVertices(int i) {
  WaterLinePart& p = parts[static_cast<std::size_t>(i)];
  if (!p.mesh) return;
  engine::GameObject* g = p.segmentObject.get();
  engine::GameObject* next = i + 1 < size ? parts[static_cast<std::size_t>(i + 1)].segmentObject.get() : nullptr;
  if (!g) return;
  engine::Vec2 d(0);
  if (next) {
    const engine::Vec3 a = g->transform().local_position(), b = next->transform().local_position();
    d = {b.x - a.x, b.y - a.y};
  }
  // Vertices 0 and 1 are the front top edge, 2 and 3 the same edge one unit back, and 4 and 5 the
  // front bottom edge, which follows the wave at constant depth.
  const std::vector<engine::Vec3> v = {{0, 0, 0},     {d.x, d.y, 0},   {0, 0, 1},
                                       {d.x, d.y, 1}, {0, -Height, 0}, {d.x, d.y - Height, 0}};
  p.mesh->set_vertices(v);
  p.mesh->recalculate_bounds();
  const engine::Vec3 w = g->transform().position();
  // Local offsets are added to the world position unchanged, so the bounds assume a line that is
  // neither rotated nor scaled.
  p.boundsMin = {v[0].x + w.x, v[0].y + w.y};
  p.boundsMax = {v[5].x + w.x, v[5].y + w.y};
}

void WaterLine::InitializeTrianglesAndNormalsForMesh(int i) {
  WaterLinePart& p = parts[static_cast<std::size_t>(i)];
  if (!p.mesh) return;
  std::vector<engine::Vec2> uv;
  // Waves change only y, so texture coordinates taken from x and z need setting just once.
  for (const engine::Vec3& v : p.mesh->vertices()) uv.push_back({v.x, v.z});
  p.mesh->set_uv(uv);
  p.mesh->set_triangles({5, 4, 0, 0, 1, 5, 0, 2, 3, 3, 1, 0});
  p.mesh->recalculate_normals();
}

void WaterLine::update() {
  if (size == 0) return;
  // The means read the objects' heights, which do not move until the loop below, so the order of
  // the segments does not matter.
  for (int j = 1; j + 1 < size; ++j)
    parts[static_cast<std::size_t>(j)].height = (local_y(j) + local_y(j - 1) + local_y(j + 1)) / 3.0f;
  // The end segments are never averaged: their target is their rest height 0, so a splashed
  // end settles back instead of drifting off at the speed the splash gave it.
  parts.front().height = 0;
  parts.back().height = 0;
  // At 0.02 s the step is 0.5; from 0.04 s up it is capped at 1, so a long frame cannot overshoot
  // further.
  const float step = std::min(engine::Time::delta_time() * timeScale, 1.0f);
  for (int j = 0; j < size; ++j) {
    WaterLinePart& p = parts[static_cast<std::size_t>(j)];
    // A segment at 10 between two at 0 has the target 3.33 and gets a velocity of about -6.67.
    // With a step of 0.5 it lands near 0, since the step is added to the target and not to the old
    // height.
    p.velocity = velocityDamping * (p.velocity + (p.height - local_y(j)));
    p.height = p.height + step * p.velocity;
    set_local_y(j, p.height);
  }
  for (int j = 0; j < size; ++j) UpdateMeshVertices(j);
}

void WaterLine::splash_middle() { Splash(size / 2, 10); }

}  // namespace game
