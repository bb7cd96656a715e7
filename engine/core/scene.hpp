// Scenes and templates are code: a scene is a builder function registered under its name and
// build index; a template (prefab) is a builder that makes an object tree and returns its root.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class GameObject;

using SceneBuilder = std::function<void(Engine&)>;
using Template = std::function<GameObject*(Engine&)>;

struct SceneInfo {
  std::string name;
  int build_index = -1;
  SceneBuilder builder;
};

class SceneRegistry {
 public:
  // The registry the game fills at start-up.
  static SceneRegistry& global();

  // A name or index registered twice replaces the earlier entry.
  void add(std::string name, int build_index, SceneBuilder builder);
  const SceneInfo* by_name(std::string_view name) const;
  const SceneInfo* by_index(int build_index) const;
  std::vector<std::string> names() const;
  void clear() { scenes_.clear(); }

 private:
  std::vector<SceneInfo> scenes_;
};

// Progress of an asynchronous scene load. Progress holds at 0.9 while allow_scene_activation
// is false; once allowed, the scene activates at the end of that frame and is_done turns true.
struct AsyncOperation {
  float progress = 0;
  bool is_done = false;
  bool allow_scene_activation = true;
};

}  // namespace engine
