/*
 * Gates image effects by what the device supports: one check answers for the device as a whole,
 * the other for a single shader while making or reusing its material. Both only log and report
 * failure, so switching an effect off is left to the caller.
 */
#include "game/effects/post_effects.hpp"

#include "engine/core/log.hpp"
#include "engine/render/graphics.hpp"

namespace game {

engine::MaterialPtr PostEffects::CheckShaderAndCreateMaterial(const engine::ShaderPtr& s,
                                                              const engine::MaterialPtr& m2Create) {
  // The match is by shader pointer and comes before the support test, so repeated calls with the
  // same pair create nothing.
  if (m2Create && s && m2Create->shader() == s) return m2Create;
  if (!s) {
    engine::log::warning("PostEffects: missing shader for " + (m2Create ? m2Create->name : std::string()));
    return nullptr;
  }
  if (!s->is_supported()) {
    engine::log::debug("The shader " + s->name() + " is not supported");
    return nullptr;
  }
  auto m = std::make_shared<engine::Material>(s);
  m->name = s->name();
  return m;
}

bool PostEffects::CheckSupport(bool needDepth) {
  if (!engine::SystemInfo::supports_image_effects() || !engine::SystemInfo::supports_render_textures()) {
    engine::log::debug("Disabling image effect as this platform doesn't support any");
    return false;
  }
  if (needDepth && !engine::SystemInfo::supports_depth_textures()) {
    engine::log::debug("Disabling image effect as depth textures are not supported on this platform.");
    return false;
  }
  return true;
}

}  // namespace game
