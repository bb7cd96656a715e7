#include "game/effects/ios_post_effects.hpp"

#include "engine/render/graphics.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"

namespace game {
namespace {

std::shared_ptr<engine::RenderTexture> buffer(const char* name, int w, int h, int depth, bool pot) {
  auto t = std::make_shared<engine::RenderTexture>(std::max(1, w), std::max(1, h), depth,
                                                   engine::RenderTextureFormat::ARGB32);
  t->name = name;
  t->wrap_mode = engine::WrapMode::Clamp;
  t->filter_mode = engine::FilterMode::Bilinear;
  t->use_mipmap = false;
  t->is_power_of_two = pot;
  return t;
}

}  // namespace

void IOSPostEffects::awake() {
  engine::Camera* cam = game_object().get_component<engine::Camera>();
  _cam = cam;
  // Without a blit material nothing could bring the picture to the screen: the camera then
  // draws there itself, as with the chain switched off.
  if (!active()) {
    if (cam) cam->target_texture.reset();
    return;
  }
  if (!useCustomCamerabufferSize) {
    cameraBufferWidth = engine::Screen::width();
    cameraBufferHeight = engine::Screen::height();
  }
  const bool cheap = cheapPostEffects;
  cameraRenderTexture = buffer("cameraRenderTexture", cameraBufferWidth, cameraBufferHeight, 16,
                               useCustomCamerabufferSize);
  customGrabRenderTextureD = buffer("customGrabRenderTextureD", CaptureBufferWidth / 2, CaptureBufferHeight / 2, 0,
                                    true);
  if (!cheap && !useCustomCamerabufferSize)
    customGrabRenderTextureA = buffer("customGrabRenderTextureA", CaptureBufferWidth, CaptureBufferHeight, 0, true);
  const int lw = CaptureBufferWidth;
  const int lh = SquareLowerDownSampleBuffers ? CaptureBufferWidth : CaptureBufferHeight;
  if (!cheap) {
    customGrabRenderTextureB = buffer("customGrabRenderTextureB", lw / 2, lh / 2, 0, true);
    customGrabRenderTextureC = buffer("customGrabRenderTextureC", lw / 4, lh / 4, 0, true);
  }
  if (cheap)
    engine::Shader::set_global_texture("_CaptureTex", customGrabRenderTextureD);
  else
    engine::Shader::set_global_texture("_CaptureTex",
                                       useCustomCamerabufferSize ? cameraRenderTexture : customGrabRenderTextureA);
  cameraBlitMat->set_texture("_BlurTexD", customGrabRenderTextureD);
  if (!cheap) {
    cameraBlitMat->set_texture("_BlurTexA", customGrabRenderTextureB);
    cameraBlitMat->set_texture("_BlurTexB", customGrabRenderTextureC);
  }
  if (cam) {
    cam->target_texture = cameraRenderTexture;
    cam->depth_texture_mode = engine::DepthTextureMode::None;
  }
}

void IOSPostEffects::start() {
  _transform = transform();
  engine::Shader::set_global_float("_BloomCutoff", bloomCutoff);
  engine::Shader::set_global_float("_BloomStrength", bloomStrength);
  engine::Shader::set_global_float("_DOFApature", DOFApature);
}

void IOSPostEffects::on_pre_render() {
  // The texture's own shape would squash the picture (2:1 onto a 16:9 screen): the camera keeps
  // the screen's, and the final copy stretches the texture back over the screen.
  if (engine::Camera* cam = _cam.get(); cam && active() && cam->target_texture)
    cam->set_aspect(static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height()));
}

void IOSPostEffects::on_post_render() {
  if (!active() || !cameraRenderTexture) return;
  engine::Transform* self = _transform.get();
  // Without a focus object the focus distance stays as it was.
  if (engine::Transform* f = focusTransform.get(); f && self)
    engine::Shader::set_global_float("_DepthFar", glm::distance(self->position(), f->position()));
  engine::Material* m = cameraBlitMat.get();
  if (cheapPostEffects) {
    engine::Graphics::blit(cameraRenderTexture.get(), customGrabRenderTextureD.get(), m, 4);
    return;
  }
  if (useCustomCamerabufferSize) {
    engine::Graphics::blit(cameraRenderTexture.get(), customGrabRenderTextureB.get(), m, 1);
  } else {
    engine::Graphics::blit(cameraRenderTexture.get(), customGrabRenderTextureA.get());
    engine::Graphics::blit(customGrabRenderTextureA.get(), customGrabRenderTextureB.get(), m, 1);
  }
  engine::Graphics::blit(customGrabRenderTextureB.get(), customGrabRenderTextureC.get(), m, 1);
  engine::Graphics::blit(nullptr, customGrabRenderTextureD.get(), m, 0);
}

int IOSPostEffects::final_pass() const {
  const engine::Material* m = cameraBlitMat.get();
  return m && m->get_texture("_BlurTexA") == engine::Texture2D::black_texture().get() ? 5 : 3;
}

void IOSPostEffectsFinalBlit::start() {
  if (!iOSPostEffects) find_chain();
}

void IOSPostEffectsFinalBlit::find_chain() {
  engine::Camera* main = engine::Camera::main();
  engine::GameObject* g = main ? &main->game_object() : engine().find("Main Camera");
  iOSPostEffects = g ? g->get_component<IOSPostEffects>() : nullptr;
}

void IOSPostEffectsFinalBlit::on_pre_render() {
  // Without a chain handed over, a main camera switched off at this copy's start (a race's
  // follow camera waits behind the race camera's opening) draws into its texture once switched
  // on: take its chain then, or the screen would stay black.
  if (!iOSPostEffects) find_chain();
  IOSPostEffects* c = iOSPostEffects.get();
  if (!c || !c->active() || !c->cameraRenderTexture) return;
  engine::Graphics::blit(c->cameraRenderTexture.get(), nullptr, c->cameraBlitMat.get(), c->final_pass());
}

}  // namespace game
