// A walkable mesh for path finding, built with Recast and queried with Detour. Recast and Detour
// are private to this module: only its .cpp files name them.
//
// Input is triangle soup in world space (y up). A triangle is walkable when its upward-facing
// side is less steep than the slope limit; the agent's radius is eroded off every edge, so a path
// keeps that far from walls. Every polygon carries flag 1: Detour's default filter skips flag 0.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"

namespace engine::nav {

struct NavBuildSettings {
  float cell_size = 0.5f;     // metres, horizontal voxel size
  float cell_height = 0.2f;   // metres, vertical voxel size
  float agent_height = 2.0f;  // metres of clearance the agent needs
  float agent_radius = 1.0f;  // metres kept from walls
  float agent_max_climb = 0.6f;
  float max_slope = 45.0f;  // degrees
  float max_edge_length = 12.0f;
  float max_simplification_error = 1.3f;
  int min_region_size = 8;  // cells (side length)
  int merge_region_size = 20;
};

// World-space triangles for the build.
struct NavGeometry {
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> triangles;  // index triples

  // A box given by its local centre and edge lengths under a local-to-world matrix; faces wound
  // outward, so the top is walkable.
  void add_box(const Mat4& to_world, const Vec3& center, const Vec3& size);
  // A triangle surface; each triangle is turned to face up (rays and walls do not care).
  void add_mesh(const Mat4& to_world, const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& triangles);
  bool empty() const { return triangles.empty(); }
};

class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Builds over the geometry inside [lo, hi]; null when nothing walkable came out.
  static std::unique_ptr<NavMesh> build(const NavGeometry& geometry, const Vec3& lo, const Vec3& hi,
                                        const NavBuildSettings& settings = {});

  // The nearest point of the mesh within `reach` metres (horizontally and vertically) of p.
  bool nearest(const Vec3& p, Vec3* on_mesh, float reach = 2.0f) const;
  // Straight-path corners from `from` to `to` (the first corner is the start on the mesh, the
  // last the end or the mesh point closest to it). False when either end is off the mesh.
  bool find_path(const Vec3& from, const Vec3& to, std::vector<Vec3>* corners) const;
  int polygon_count() const;

 private:
  struct Impl;
  explicit NavMesh(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::nav
