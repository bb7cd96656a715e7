// The OpenGL 3.3 core device, over libepoxy. It needs a current GL context (the window's, or an
// offscreen one from gl_context.hpp) for its whole life. Meshes, textures and shader passes are
// uploaded or compiled on first use and kept, keyed by the asset's id and refreshed when its
// version changes; they are freed when the asset dies or the device goes.
//
// Front faces wind clockwise (the left-handed world). A pass that does not compile is logged once
// and drawn with the magenta error shader. The shadow map is one depth texture of the device's
// own, compared in the lit shaders through db_ShadowMap (a 1-texel lit map until one is drawn).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/device.hpp"
#include "engine/render/shader.hpp"

namespace engine {

class GlDevice final : public Device {
 public:
  GlDevice();
  ~GlDevice() override;

  std::string renderer_name() const override;
  void begin_frame(int width, int height) override;
  void set_target(RenderTexture* target) override;
  void set_viewport(int x, int y, int width, int height) override;
  void clear(bool color, bool depth, Color c) override;
  void set_view(const ViewState& view, const SceneLighting& lighting) override;
  void draw(const DrawItem& item) override;
  void blit(const Texture* source, RenderTexture* destination, const Material* material, int pass) override;
  void draw_quads(RenderTexture* destination, const Material& material, int pass,
                  const std::vector<QuadVertex>& vertices) override;
  void begin_shadow_map(const ShadowData& shadow) override;
  void draw_shadow_caster(const DrawItem& item) override;
  void end_shadow_map() override;
  void draw_2d(const Draw2DList& list, int width, int height) override;
  bool read_pixels(const RenderTexture* source, Image& out) override;
  bool supports(const Shader& shader) override;
  bool supports_render_texture_format(RenderTextureFormat format) const override;
  void end_frame() override;

  // The compile or link log of a pass that failed, empty when it built (for the "can run" test).
  std::string build_log(const Shader& shader, int pass);
  std::string build_log(const Shader& shader, int pass, const ShaderVariant& variant);
  // Shader passes linked into programs so far: a warm-up is done when drawing adds none.
  int programs_linked() const;
  // The names of the file shaders (not the engine's own) linked from the `from`th link on, one
  // entry a pass: what a scene linked after another's warm-up.
  std::vector<std::string> shader_files_linked_since(int from) const;
  // The variant of the lit and fogged passes a view's scene draws are linked for: its fog mode,
  // whether all of its first four lights are directional, and its map's softness.
  static ShaderVariant scene_variant(const SceneLighting& lighting);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
