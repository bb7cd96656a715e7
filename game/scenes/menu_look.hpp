// The menu's look beside its quality. Both looks: the shader warm-up behind the camera's cover
// (every shader file, so that no level links a program after the menu) and a pulsing flare on
// each lamp. The high look adds a bloom, a depth of field focused on the display truck (the
// camera then draws a depth texture) and the directional light's soft shadows (the garage view's
// light); `MenuLook` follows the controller's IsHighQuality, so the settings' quality buttons
// switch these at once. The low look is the menu's own.
#pragma once

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"

namespace game {
class DeckControl;
class HeightDepthOfField;
class MobileBloom;
}  // namespace game

namespace game::scenes {

class MenuLook final : public engine::Behaviour {
 public:
  engine::Ref<DeckControl> deck;
  engine::Ref<MobileBloom> bloom;
  engine::Ref<HeightDepthOfField> dof;
  engine::Ref<engine::Light> sun;

  void update() override;
  // The look last applied: -1 none yet, 0 low, 1 high.
  int applied() const { return applied_; }

 private:
  int applied_ = -1;
};

// The depth of field's focus mark above the display truck's origin (the truck stands 0 to about
// 2.4 m tall; the effect subtracts 0.25 m), and its smoothness.
inline constexpr float kDofFocusHeight = 1.45f;
inline constexpr float kDofSmoothness = 2.5f;

// On the camera object; `focus` is the display truck.
MenuLook* add_menu_look(engine::Engine& engine, engine::GameObject& camera, DeckControl& deck,
                        engine::GameObject* focus);

}  // namespace game::scenes
