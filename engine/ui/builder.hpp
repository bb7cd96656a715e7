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
UiRootParts make_ui_root(Engine& engine, Vec2 virtual_size = kReferenceCanvas, ScaleMode mode = ScaleMode::Fit);

// A new object under `parent` at `local_position` (virtual pixels) carrying a T.
template <class T>
T* add_widget(Transform& parent, std::string name, Vec2 local_position = {0, 0}) {
  GameObject* g = parent.game_object().engine().create_object(std::move(name));
  g->transform().set_parent(&parent, false);
  g->transform().set_local_position({local_position.x, local_position.y, 0});
  return g->add_component<T>();
}

// An empty panel anchored to `a` whose origin sits where the centre of the reference canvas would
// be: its children keep the centre-based coordinates of a 1280x720 layout (and land exactly there
// on a 1280x720 screen, the safe margin in) while the group follows its corner or edge on any
// other shape. For clusters such as the pedals, laid out together in one corner.
Panel* add_anchor_group(Transform& parent, std::string name, Anchor a, Vec2 reference = kReferenceCanvas);

// An object "ScreenFader" with the fader; start_covered as the fader's field says.
ScreenFader* make_screen_fader(Engine& engine, bool start_covered = true);

}  // namespace engine::ui
