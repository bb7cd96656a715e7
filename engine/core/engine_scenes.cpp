// Engine: scene loading, synchronous and asynchronous.
#include <algorithm>

#include "engine/core/detail/engine_records.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/guarded.hpp"
#include "engine/core/log.hpp"

namespace engine {

// ---------------------------------------------------------------- scenes

bool Engine::load_scene(std::string_view name) {
  const SceneInfo* info = scene_registry().by_name(name);
  if (!info) {
    log::error("Scene '" + escape_control(name) + "' couldn't be loaded: no scene of that name is registered");
    return false;
  }
  // Activation destroys objects on the spot, so during a frame only the name is noted and
  // perform_scene_load does the work. A second request made before then replaces the first.
  if (in_frame_) {
    pending_scene_ = info->name;
  } else {
    activate_scene(*info);
  }
  return true;
}

bool Engine::load_scene(int index) {
  const SceneInfo* info = scene_registry().by_index(index);
  if (!info) {
    log::error("Scene with build index " + std::to_string(index) + " couldn't be loaded: none is registered");
    return false;
  }
  // Going on by name sends this request through the same in-frame test as the other overload.
  return load_scene(info->name);
}

std::shared_ptr<AsyncOperation> Engine::load_scene_async(std::string_view name) {
  const SceneInfo* info = scene_registry().by_name(name);
  if (!info) {
    log::error("Scene '" + escape_control(name) + "' couldn't be loaded: no scene of that name is registered");
    return nullptr;
  }
  // There is one slot for asynchronous loads, so a new request takes it over and the frame count
  // restarts from 0.
  async_op_ = std::make_shared<AsyncOperation>();
  async_scene_ = info->name;
  async_frames_ = 0;
  return async_op_;
}

void Engine::activate_scene(const SceneInfo& info) {
  const SceneInfo chosen = info;  // the builder may touch the registry
  for (EngineSystem* s : systems_) s->scene_unloading();
  std::vector<GameObject*> roots;
  // The objects to destroy are gathered first, so that objects_ isn't walked while destroy_now
  // runs. Objects with a parent, already marked for destruction or held in kept_ are not listed.
  for (auto& o : objects_) {
    if (o->destroy_marked_ || o->transform().parent()) continue;
    const bool kept = std::any_of(kept_.begin(), kept_.end(),
                                  [&](const Ref<GameObject>& k) { return k.get() == o.get(); });
    if (!kept) roots.push_back(o.get());
  }
  for (GameObject* g : roots) destroy_now(*g);
  compact();
  kept_.erase(std::remove_if(kept_.begin(), kept_.end(), [](const Ref<GameObject>& k) { return !k; }), kept_.end());
  // The name and index change before the builder runs, so the builder, the systems and the
  // callback all see the new scene's.
  scene_name_ = chosen.name;
  scene_index_ = chosen.build_index;
  // A scene starts from the defaults, never from what the previous one set.
  // By index: a state's reset may ask for another state, which grows the list.
  for (std::size_t i = 0; i < states_.size(); ++i) states_[i].second->scene_loading();
  build([&] {
    if (chosen.builder) chosen.builder(*this);
  });
  for (EngineSystem* s : systems_) s->scene_loaded();
  log::debug("Loaded scene " + scene_name_ + " (build index " + std::to_string(scene_index_) + ")");
  if (on_scene_loaded) on_scene_loaded(scene_name_, scene_index_);
}

void Engine::perform_scene_load() {
  if (!pending_scene_.empty()) {
    // The name is taken out and the member cleared before activation, so a request made while the
    // scene is being built isn't wiped afterwards.
    const std::string name = std::move(pending_scene_);
    pending_scene_.clear();
    if (const SceneInfo* info = scene_registry().by_name(name)) activate_scene(*info);
  }
  if (async_op_) {
    ++async_frames_;
    // Loading "takes" three frames; then it waits at 0.9 for activation.
    async_op_->progress = std::min(0.9f, 0.3f * static_cast<float>(async_frames_));
    if (async_op_->progress >= 0.9f && async_op_->allow_scene_activation) {
      // The slot is emptied before activation so that the builder can start another asynchronous
      // load, while the local pointer keeps this operation alive to be marked done. It's marked
      // done even if the scene is no longer registered.
      auto op = async_op_;
      async_op_.reset();
      if (const SceneInfo* info = scene_registry().by_name(async_scene_)) activate_scene(*info);
      op->progress = 1.0f;
      op->is_done = true;
    }
  }
}

}  // namespace engine
