// Film noise over the camera's picture: the picture drawn as a grid of quads of 64 by 64 source
// pixels, each showing a randomly placed window of the noise texture, new windows every image.
// The mood volumes write `localNoiseAmount` every frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/device.hpp"
#include "engine/render/texture.hpp"
#include "game/effects/post_effects.hpp"

namespace game {

class ColoredNoise : public PostEffects {
 public:
  float globalNoiseAmount = 0.075f;  // base strength; its sign also decides how the local amount adds
  float globalNoiseAmountOnDamage = -6;
  float localNoiseAmount = 0;
  std::shared_ptr<engine::Texture2D> noiseTexture;

  // Looked up by "Hidden/ColoredNoise" when not set in the scene.
  engine::ShaderPtr noiseShader;
  engine::MaterialPtr noise;

  void start() override;
  void on_enable() override;
  void on_disable() override;
  void on_render_image(engine::RenderTexture& source, engine::RenderTexture& destination) override;

  void FindShaders();
  bool Supported() const;
  bool CheckSupport();
  void CreateMaterials();

  // The strength the material gets: global plus local, the local one signed like the global.
  float noise_amount() const;

  // What the pass reads for `noiseTexture`: a copy of its top level without mip levels, made
  // again when the texture is swapped or its pixels change (null without a texture). The pass
  // reads the top level only, and a texture without levels takes a cheaper sampling path on
  // a software rasterizer: the same picture for less.
  std::shared_ptr<engine::Texture2D> grain();

  // The whole of `source` into `dest` as a grid of noise windows (see the file comment).
  static void DrawNoiseQuadGrid(engine::RenderTexture& source, engine::RenderTexture* dest,
                                engine::Material& fxMaterial, const engine::Texture2D* noise, int passNr);

 private:
  std::shared_ptr<engine::Texture2D> grain_;
  std::uint64_t grainOf_ = 0;       // the id of the texture grain_ copies
  std::uint64_t grainVersion_ = 0;  // and its version then
};

// The grid's quads for a source of that size and a noise texture that wide: positions in the
// 0..1 picture (the last row and column may reach past 1), uvs a random window of the noise.
std::vector<engine::QuadVertex> noise_quad_grid(int sourceWidth, int sourceHeight, int noiseWidth);

}  // namespace game
