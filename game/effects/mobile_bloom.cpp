/*
 * Shrinks the picture, blurs it by bouncing between two small buffers and combines the result with
 * the full-size source. start() finds the shader, then checks support and picks the buffer format,
 * then makes the material, which on_disable() drops and on_enable() rebuilds. OnDamage() raises
 * agonyTint, and on_render_image() lets it decay and uses it for both the strength and the choice
 * of pass.
 */
#include "game/effects/mobile_bloom.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/render/graphics.hpp"

namespace game {

MobileBloom::MobileBloom() { on("OnDamage", &MobileBloom::OnDamage); }

void MobileBloom::start() {
  FindShaders();
  if (!CheckSupport()) return;
  CreateMaterials();
}

void MobileBloom::on_enable() {
  if (started() && !apply) CreateMaterials();
}

void MobileBloom::on_disable() { apply.reset(); }

void MobileBloom::FindShaders() {
  if (!bloomShader) bloomShader = engine::Shader::find("Hidden/MobileBloom");
}

bool MobileBloom::Supported() const {
  return engine::SystemInfo::supports_image_effects() && engine::SystemInfo::supports_render_textures() &&
         bloomShader && bloomShader->is_supported();
}

bool MobileBloom::CheckSupport() {
  if (!Supported()) {
    set_enabled(false);
    return false;
  }
  rtFormat = engine::SystemInfo::supports_render_texture_format(engine::RenderTextureFormat::RGB565)
                 ? engine::RenderTextureFormat::RGB565
                 : engine::RenderTextureFormat::Default;
  return true;
}

void MobileBloom::CreateMaterials() {
  if (!apply && bloomShader) {
    apply = std::make_shared<engine::Material>(bloomShader);
    apply->name = "MobileBloom";
  }
}

void MobileBloom::OnDamage() { agonyTint = 1; }

void MobileBloom::on_render_image(engine::RenderTexture& source, engine::RenderTexture& destination) {
  // Comes before the material check, so a flash fades even while there is no material. From 1 it
  // takes about 0.36 seconds to reach 0, and about 0.18 to fall below 0.5, where the first pass
  // changes from 5 to 1.
  agonyTint = std::clamp(agonyTint - 2.75f * engine::Time::delta_time(), 0.0f, 1.0f);
  if (!apply) {
    engine::Graphics::blit(&source, &destination);
    return;
  }
  // Quarter buffers, never below one pixel (a tiny viewport still gets a picture).
  const int w = std::max(1, source.width() / 4), h = std::max(1, source.height() / 4);
  engine::RenderTexture* a = engine::RenderTexture::get_temporary(w, h, 0, rtFormat);
  engine::RenderTexture* b = engine::RenderTexture::get_temporary(w, h, 0, rtFormat);
  a->name = "bloom A";
  b->name = "bloom B";
  apply->set_color("_ColorMix", colorMix);
  // At intensity 0.5 the last component is 0.5 at rest and -0.5 at the height of a flash, so it
  // can be negative.
  apply->set_vector("_Parameter", engine::Vec4(colorMixBlend * 0.25f, 0, 0, 1 - intensity - agonyTint));
  engine::Graphics::blit(&source, a, apply.get(), agonyTint < 0.5f ? 1 : 5);
  engine::Graphics::blit(a, b, apply.get(), 2);
  engine::Graphics::blit(b, a, apply.get(), 3);
  // Two blur passes bring the picture back to a, so a is bound here and b is spare.
  apply->set_texture("_Bloom", a);
  engine::Graphics::blit(&source, &destination, apply.get(), 4);
  engine::RenderTexture::release_temporary(a);
  engine::RenderTexture::release_temporary(b);
}

}  // namespace game
