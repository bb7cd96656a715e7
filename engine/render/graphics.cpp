#include "engine/render/graphics.hpp"

#include "engine/render/material.hpp"

namespace engine {
namespace {
Device* g_device = nullptr;
}

Device* Graphics::device() { return g_device; }
void Graphics::set_device(Device* d) { g_device = d; }

void Graphics::blit(const Texture* source, RenderTexture* destination, const Material* material, int pass) {
  if (g_device) g_device->blit(source, destination, material, pass);
}

void Graphics::draw_quads(RenderTexture* destination, const Material& material, int pass,
                          const std::vector<QuadVertex>& vertices) {
  if (g_device && vertices.size() >= 4) g_device->draw_quads(destination, material, pass, vertices);
}

// Every device this engine has (GL 3.3 and the null recorder) does image effects, render
// textures and depth textures; the format test asks the device.
bool SystemInfo::supports_image_effects() { return true; }
bool SystemInfo::supports_render_textures() { return true; }
bool SystemInfo::supports_depth_textures() { return true; }
bool SystemInfo::supports_render_texture_format(RenderTextureFormat format) {
  return g_device ? g_device->supports_render_texture_format(format) : true;
}
std::string SystemInfo::graphics_device_name() { return g_device ? g_device->renderer_name() : "null"; }

}  // namespace engine
