// The current drawing device and what the game does with it directly: full-screen copies
// through a material pass (Graphics::blit), immediate quads in a 0..1 orthographic projection
// (Graphics::draw_quads), and the device capability tests image effects make (SystemInfo).
// The render system sets the device; with none, copies and quads are dropped and the tests say
// what a null device would.
#pragma once

#include <vector>

#include "engine/render/device.hpp"

namespace engine {

class Material;

struct Graphics {
  static Device* device();
  static void set_device(Device* d);

  // `source` bound as "_MainTex" (may be null: the pass reads only what is bound already);
  // `destination` null means the screen; a null material copies plainly.
  static void blit(const Texture* source, RenderTexture* destination, const Material* material = nullptr, int pass = 0);
  // Quads in a 0..1 orthographic projection of `destination` (null: the screen): four
  // vertices per quad, in the order given, each with a position (z ignored) and a uv.
  using QuadVertex = engine::QuadVertex;
  static void draw_quads(RenderTexture* destination, const Material& material, int pass,
                         const std::vector<QuadVertex>& vertices);
};

struct SystemInfo {
  static bool supports_image_effects();
  static bool supports_render_textures();
  static bool supports_depth_textures();
  static bool supports_render_texture_format(RenderTextureFormat format);
  // The device's renderer name ("null" before a device exists).
  static std::string graphics_device_name();
};

}  // namespace engine
