#include "game/effects/motion_blur.hpp"

#include <algorithm>

#include "engine/render/graphics.hpp"
#include "engine/render/shader.hpp"

namespace game {

void MotionBlur::on_enable() {
  if (!material_) material_ = std::make_shared<engine::Material>(engine::Shader::find(kShader));
}

void MotionBlur::on_disable() { accum_.reset(); }  // a new start blends nothing old

void MotionBlur::on_render_image(engine::RenderTexture& source, engine::RenderTexture& destination) {
  if (!material_) on_enable();
  const bool fresh = !accum_ || accum_->width() != source.width() || accum_->height() != source.height();
  if (fresh) {
    accum_ = std::make_unique<engine::RenderTexture>(source.width(), source.height(), 0);
    engine::Graphics::blit(&source, accum_.get());  // the first frame has no past
  }
  material_->set_texture("_AccumTex", accum_.get());
  material_->set_float("_BlurAmount", std::clamp(blurAmount * (extraBlur ? 1.1f : 1.0f), 0.0f, 0.95f));
  // Blend into a temporary, keep it as the new past, and hand it on.
  engine::RenderTexture* blended = engine::RenderTexture::get_temporary(source.width(), source.height());
  engine::Graphics::blit(&source, blended, material_.get(), 0);
  engine::Graphics::blit(blended, accum_.get(), nullptr);
  engine::Graphics::blit(blended, &destination, nullptr);
  engine::RenderTexture::release_temporary(blended);
}

}  // namespace game
