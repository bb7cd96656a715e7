/*
 * Lays film grain over a camera picture and manages the material that needs. Starting finds the
 * shader, checks support and makes the material; switching off drops it and switching on again
 * remakes it. For each image the pass sets strength and grain on the material, then draws the
 * source as a grid of quads with random noise windows. Without a material or noise texture the
 * picture is copied through unchanged.
 */
#include "game/effects/colored_noise.hpp"

#include <vector>

#include "engine/core/random.hpp"
#include "engine/render/graphics.hpp"

namespace game {

void ColoredNoise::start() {
  FindShaders();
  if (!CheckSupport()) return;
  CreateMaterials();
}

// The started() test leaves the first enabling to start(), which must look up the shader and check
// support before a material is made.
void ColoredNoise::on_enable() {
  // Switched on again after a switch-off, which dropped the material: make it again here.
  if (started() && !noise) CreateMaterials();
}

// Drops the material but keeps the grain copy, so switching on again need not copy the pixels
// anew.
void ColoredNoise::on_disable() { noise.reset(); }

void ColoredNoise::FindShaders() {
  if (!noiseShader) noiseShader = engine::Shader::find("Hidden/ColoredNoise");
}

bool ColoredNoise::Supported() const {
  return engine::SystemInfo::supports_image_effects() && engine::SystemInfo::supports_render_textures() &&
         noiseShader && noiseShader->is_supported();
}

// Must follow FindShaders: a shader still null counts as unsupported and would switch the effect
// off.
bool ColoredNoise::CheckSupport() {
  if (!Supported()) {
    set_enabled(false);
    return false;
  }
  return true;
}

void ColoredNoise::CreateMaterials() {
  if (!noise && noiseShader) {
    noise = std::make_shared<engine::Material>(noiseShader);
    noise->name = "ColoredNoise";
  }
}

// With global 0.075 and local 0.2 this gives 0.275; with global -6 it gives -6.2, so the local
// amount pushes away from zero in both cases.
float ColoredNoise::noise_amount() const {
  return globalNoiseAmount + localNoiseAmount * engine::math::sign(globalNoiseAmount);
}

void ColoredNoise::on_render_image(engine::RenderTexture& source, engine::RenderTexture& destination) {
  if (!noise || !noiseTexture) {
    // Nothing to lay over the picture: it goes on as it is.
    engine::Graphics::blit(&source, &destination);
    return;
  }
  noise->set_float("_NoiseAmount", noise_amount());
  noise->set_texture("_NoiseTex", grain());
  DrawNoiseQuadGrid(source, &destination, *noise, noiseTexture.get(), 0);
}

std::shared_ptr<engine::Texture2D> ColoredNoise::grain() {
  if (!noiseTexture) {
    grain_.reset();
    grainOf_ = grainVersion_ = 0;
    return nullptr;
  }
  const engine::Texture2D& t = *noiseTexture;
  if (!t.mipmaps()) return noiseTexture;  // already what the pass wants
  // The id catches a swapped texture and the version catches changed pixels; if both match, the
  // earlier copy is reused.
  if (!grain_ || grainOf_ != t.id() || grainVersion_ != t.version()) {
    auto copy = std::make_shared<engine::Texture2D>(t.width(), t.height(), t.format(), engine::Color::clear(), false);
    copy->pixels() = t.pixels();
    copy->name = t.name;
    copy->apply();
    grain_ = std::move(copy);
    grainOf_ = t.id();
    grainVersion_ = t.version();
  }
  // Sampling may change without a new version: follow it every time.
  grain_->filter_mode = t.filter_mode;
  // Wrapping matters because the windows reach outside 0..1: a coordinate starts between -1 and 1
  // and may move a further t either way.
  grain_->wrap_mode = t.wrap_mode;
  return grain_;
}

void ColoredNoise::DrawNoiseQuadGrid(engine::RenderTexture& source, engine::RenderTexture* dest,
                                     engine::Material& fxMaterial, const engine::Texture2D* noise, int passNr) {
  fxMaterial.set_texture("_MainTex", &source);
  engine::Graphics::draw_quads(dest, fxMaterial, passNr,
                               noise_quad_grid(source.width(), source.height(), noise ? noise->width() : 64));
}

std::vector<engine::QuadVertex> noise_quad_grid(int sourceWidth, int sourceHeight, int noiseWidth) {
  // Single precision throughout, so the last row and column fall where the picture's own
  // arithmetic puts them (960 x 540 gives 15 columns and 9 rows).
  const float w = 1.0f / (static_cast<float>(sourceWidth) * 0.015625f);
  // Makes cells square in pixels. At 960 x 540, h is 64/540, about 0.1185, so the ninth row starts
  // near 0.948 and ends near 1.067.
  const float h = w * (static_cast<float>(sourceWidth) / static_cast<float>(sourceHeight));
  // The share of the noise one cell spans: a 64-wide texture gives 1, a 256-wide one 0.25, which
  // is one texel per source pixel. The same span is used for v, so that match holds vertically
  // only for square noise.
  const float t = 64.0f / static_cast<float>(noiseWidth);
  std::vector<engine::QuadVertex> v;
  for (float x = 0; x < 1.0f; x += w) {
    for (float y = 0; y < 1.0f; y += h) {
      const float u = engine::random::range(-1.0f, 1.0f);
      const float vv = engine::random::range(-1.0f, 1.0f);
      // A negative s runs the window backwards in both directions, showing the grain turned by
      // half a circle.
      const float s = engine::math::sign(engine::random::range(-1.0f, 1.0f)) * t;
      // Four vertices in a row form one quad, going round its edge; 15 by 9 cells make 540
      // vertices.
      v.push_back({{x, y, 0.1f}, {u, vv}});
      v.push_back({{x + w, y, 0.1f}, {u + s, vv}});
      v.push_back({{x + w, y + h, 0.1f}, {u + s, vv + s}});
      v.push_back({{x, y + h, 0.1f}, {u, vv + s}});
    }
  }
  return v;
}

}  // namespace game
