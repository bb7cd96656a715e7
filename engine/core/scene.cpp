/*
 * Keeps the scenes in registration order, with names and non-negative build indices unique.
 * Lookups return pointers into the vector, so they hold only until the next add() or clear().
 */
#include "engine/core/scene.hpp"

#include <algorithm>

namespace engine {

SceneRegistry& SceneRegistry::global() {
  static SceneRegistry r;
  return r;
}

void SceneRegistry::add(std::string name, int build_index, SceneBuilder builder) {
  // This can drop two entries: adding "b" with index 1 removes the old "b" and also the scene that
  // held index 1. Negative indices may repeat.
  scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(),
                               [&](const SceneInfo& s) {
                                 return s.name == name || (build_index >= 0 && s.build_index == build_index);
                               }),
                scenes_.end());
  scenes_.push_back({std::move(name), build_index, std::move(builder)});
}

const SceneInfo* SceneRegistry::by_name(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}

const SceneInfo* SceneRegistry::by_index(int build_index) const {
  for (const auto& s : scenes_)
    if (s.build_index == build_index) return &s;
  return nullptr;
}

std::vector<std::string> SceneRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& s : scenes_) out.push_back(s.name);
  return out;
}

}  // namespace engine
