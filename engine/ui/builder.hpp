// Building UI in code, as the scene builders do: a UI root with its UI camera (the object that
// other UI objects are parented under), widgets as components on new child objects, and the
// scene's screen fader.
#pragma once

#include <string>

#include "engine/core/engine.hpp"
#include "engine/ui/screen_fader.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {

struct UiRootParts {
  UIRoot* root = nullptr;
  UICamera* camera = nullptr;
  Transform& parent() const { return camera->transform(); }  // where widgets go
};

// "UI Root" with a child "Camera" carrying the UICamera.
UiRootParts make_ui_root(Engine& engine, Vec2 virtual_size = {1280, 720}, ScaleMode mode = ScaleMode::FitHeight);

// A new object under `parent` at `local_position` (virtual pixels) carrying a T.
template <class T>
T* add_widget(Transform& parent, std::string name, Vec2 local_position = {0, 0}) {
  GameObject* g = parent.game_object().engine().create_object(std::move(name));
  g->transform().set_parent(&parent, false);
  g->transform().set_local_position({local_position.x, local_position.y, 0});
  return g->add_component<T>();
}

// An object "ScreenFader" with the fader; start_covered as the fader's field says.
ScreenFader* make_screen_fader(Engine& engine, bool start_covered = true);

}  // namespace engine::ui
