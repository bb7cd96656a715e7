// `MotionBlur`: an image effect that blends the last frame into the picture, so fast motion
// smears. The blend is kept in an accumulation texture of the picture's size; `blurAmount` is the
// share of the last frame kept (0.8 by default, at most 0.95). The level controller switches it
// on at a race's start outside the arenas.
#pragma once

#include <memory>

#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"

namespace game {

class MotionBlur : public engine::ImageEffect {
 public:
  float blurAmount = 0.8f;
  bool extraBlur = false;

  void on_enable() override;
  void on_disable() override;
  void on_render_image(engine::RenderTexture& source, engine::RenderTexture& destination) override;

  // The shader's name, and whether the accumulation has started (tests).
  static constexpr const char* kShader = "Hidden/MotionBlur";
  bool accumulating() const { return accum_ != nullptr; }

 private:
  std::shared_ptr<engine::Material> material_;
  std::unique_ptr<engine::RenderTexture> accum_;
};

}  // namespace game
