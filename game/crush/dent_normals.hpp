// Smoothing-angle normals (see dent_rules.hpp) of a mesh whose vertices move a few at a time, as a
// dented car's do. The first answer is worked out whole; after it only the faces around vertices
// that moved, and the places those faces touch, are worked out again, with the same sums in the
// same order, so each answer is exactly the whole one of the vertices given.
#pragma once

#include <cstdint>
#include <vector>

#include "game/crush/dent_rules.hpp"

namespace game::crush {

class DentNormals {
 public:
  // The normals of `vertices`. A vertex counts as moved when any bit of it differs from the last
  // call's; other triangles, groups or angle than the last call's start afresh.
  const std::vector<Vec3>& update(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                                  const NormalGroups& groups, float angle_degrees = kSmoothingAngle);
  // The next update works everything out.
  void forget() { whole_ = false; }
  bool started() const { return whole_; }
  // Takes up from `start`, the normals of this mesh's undented shape worked out with `groups`
  // (see shared_dent_normals), as if it had been updated with that shape and these triangles:
  // a car's first dent then needs only what it moved. Nothing is taken from another start.
  void start_from(const DentNormals& start, const NormalGroups& groups, const std::vector<int>& triangles);
  // A start for start_from: the normals of an undented mesh, with its triangles kept to match.
  static DentNormals start_of(const std::vector<Vec3>& vertices, std::vector<int> triangles,
                              const NormalGroups& groups);

 private:
  void whole(const std::vector<Vec3>& vertices, const std::vector<int>& triangles, const NormalGroups& groups);
  void sums(const std::vector<Vec3>& vertices, const std::vector<int>& triangles, const NormalGroups& groups);
  void face(const std::vector<Vec3>& vertices, const std::vector<int>& triangles, std::size_t t);
  void own(const NormalGroups& groups, std::size_t v);
  void group(const NormalGroups& groups, std::size_t g);

  bool whole_ = false;
  const NormalGroups* groups_ = nullptr;
  const int* triangles_ = nullptr;
  std::size_t triangle_count_ = 0;
  float cos_limit_ = 0;
  std::vector<Vec3> seen_, face_, unit_, own_, out_;
  std::vector<std::uint32_t> face_mark_, vertex_mark_, group_mark_;
  std::uint32_t mark_ = 0;
  std::vector<std::size_t> moved_, faces_, vertices_, groups_touched_;  // scratch of one update
  std::vector<int> triangles_copy_;                                     // a start's own
};

}  // namespace game::crush
