// The base of the game's image effects (the noise, the bloom, the height depth of field) and the
// two checks they share: whether the device runs image effects at all, and making a run-time
// material from a shader that the device can run. Each effect finds its shaders by name, checks
// support right after creation (switching itself off for good when unsupported), makes its
// materials and destroys them when it is switched off.
#pragma once

#include <memory>

#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"

namespace game {

class PostEffects : public engine::ImageEffect {
 public:
  // `m2Create` when it already uses `s`; none (with a warning) for an absent shader or one the
  // device cannot run; else a new material of `s`, named after the shader.
  static engine::MaterialPtr CheckShaderAndCreateMaterial(const engine::ShaderPtr& s,
                                                          const engine::MaterialPtr& m2Create);
  // False (with the log line) when the device lacks image effects or render textures, or depth
  // render textures when `needDepth`.
  static bool CheckSupport(bool needDepth);
};

}  // namespace game
