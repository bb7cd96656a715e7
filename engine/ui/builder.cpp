#include "engine/ui/builder.hpp"

namespace engine::ui {

UiRootParts make_ui_root(Engine& engine, Vec2 virtual_size, ScaleMode mode) {
  UiRootParts parts;
  GameObject* root = engine.create_object("UI Root");
  parts.root = root->add_component<UIRoot>();
  parts.root->virtual_size = virtual_size;
  parts.root->scale_mode = mode;
  GameObject* cam = engine.create_object("Camera");
  cam->transform().set_parent(&root->transform(), false);
  parts.camera = cam->add_component<UICamera>();
  return parts;
}

Panel* add_anchor_group(Transform& parent, std::string name, Anchor a, Vec2 reference) {
  Panel* group = add_widget<Panel>(parent, std::move(name), -anchor_offset(a, reference, 0));
  group->anchor = a;
  group->raycast_target = false;  // a frame only: the widgets in it take the pointer
  return group;
}

ScreenFader* make_screen_fader(Engine& engine, bool start_covered) {
  ScreenFader* f = engine.create_object("ScreenFader")->add_component<ScreenFader>();
  f->start_covered = start_covered;
  // Outside a build scope awake() has already run with the default; apply the choice now.
  if (!engine.building()) f->set_alpha(start_covered ? 1.0f : 0.0f);
  return f;
}

}  // namespace engine::ui
