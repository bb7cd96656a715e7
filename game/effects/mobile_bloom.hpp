// A cheap glow for phones: the bright part of the picture reduced to quarter-size buffers in a
// 16-bit format where the device has one, blurred across and down, tinted by `colorMix` and
// added back. The mood volumes write `colorMix` and `colorMixBlend` every frame; `OnDamage`
// flashes the glow red, decaying by 2.75 a second.
#pragma once

#include "engine/render/texture.hpp"
#include "game/effects/post_effects.hpp"

namespace game {

class MobileBloom : public PostEffects {
 public:
  float intensity = 0.5f;  // enters the shader as 1 minus it
  engine::Color colorMix = engine::Color::white();
  float colorMixBlend = 0.25f;
  float agonyTint = 0;

  engine::ShaderPtr bloomShader;  // "Hidden/MobileBloom" when not set
  engine::MaterialPtr apply;
  engine::RenderTextureFormat rtFormat = engine::RenderTextureFormat::Default;

  MobileBloom();
  void start() override;
  void on_enable() override;
  void on_disable() override;
  void on_render_image(engine::RenderTexture& source, engine::RenderTexture& destination) override;

  void FindShaders();
  bool Supported() const;
  bool CheckSupport();
  void CreateMaterials();
  void OnDamage();
};

}  // namespace game
