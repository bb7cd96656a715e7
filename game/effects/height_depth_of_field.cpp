/*
 * Turns the camera's lens and axes into corner rays each frame, then runs a chain of blits that
 * blurs the background, puts the result back into the source picture and repeats the blur for the
 * foreground. start() looks up the shaders, checks support and makes the materials, in that order;
 * on_disable() drops the materials and on_enable() rebuilds them. The blits share four temporary
 * buffers and two materials, so the order in which textures are bound and overwritten matters.
 */
#include "game/effects/height_depth_of_field.hpp"

#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/render/graphics.hpp"
#include "game/effects/frustum_corners.hpp"

namespace game {

void HeightDepthOfField::start() {
  FindShaders();
  // A failed check has already switched the component off, so no material is requested for a
  // missing or unsupported shader.
  if (!CheckSupport()) return;
  CreateMaterials();
}

void HeightDepthOfField::on_enable() {
  // Before start() the shaders have not been looked up, so the first creation is left to it. A
  // later enable rebuilds what on_disable() dropped.
  if (started() && (!dofMaterial || !dofBlurMaterial)) CreateMaterials();
}

void HeightDepthOfField::on_disable() {
  dofBlurMaterial.reset();
  dofMaterial.reset();
}

void HeightDepthOfField::FindShaders() {
  if (!dofBlurShader) dofBlurShader = engine::Shader::find("Hidden/BlurPassesForDOF");
  if (!dofShader) dofShader = engine::Shader::find("Hidden/HeightDepthOfField");
}

void HeightDepthOfField::CreateMaterials() {
  dofBlurMaterial = CheckShaderAndCreateMaterial(dofBlurShader, dofBlurMaterial);
  dofMaterial = CheckShaderAndCreateMaterial(dofShader, dofMaterial);
}

bool HeightDepthOfField::Supported() const {
  // The base class is named because this class's own CheckSupport() hides the inherited one, and
  // itself calls Supported().
  return PostEffects::CheckSupport(true) && dofBlurShader && dofBlurShader->is_supported() && dofShader &&
         dofShader->is_supported();
}

bool HeightDepthOfField::CheckSupport() {
  if (!Supported()) {
    set_enabled(false);
    return false;
  }
  return true;
}

int HeightDepthOfField::divider(DofResolution r) {
  const int v = static_cast<int>(r);
  return v < 3 ? 1 : v == 3 ? 2 : 3;
}

// Bounces between `to` and one temporary of the same size, so that no pass reads the texture it
// writes. The number of passes is even, which leaves the result in `to`. The offsets are set again
// before each blit because the passes share one material.
void HeightDepthOfField::Blur(engine::RenderTexture& from, engine::RenderTexture& to, int iterations, int blurPass,
                              float spread) {
  engine::RenderTexture* tmp = engine::RenderTexture::get_temporary(to.width(), to.height(), 0);
  tmp->name = "dof blur";
  tmp->filter_mode = engine::FilterMode::Bilinear;
  // Dividing by the aspect keeps the step equally long on screen both ways. At 16:9 and a spread
  // of 1.55, v is about 0.0030 and u about 0.0017.
  const float u = spread / widthOverHeight * oneOverBaseSize;
  const float v = oneOverBaseSize * spread;
  engine::Material& m = *dofBlurMaterial;
  m.set_vector("offsets", {0, v, 0, 0});
  engine::Graphics::blit(&from, tmp, &m, blurPass);
  m.set_vector("offsets", {u, 0, 0, 0});
  engine::Graphics::blit(tmp, &to, &m, blurPass);
  // Starts from the first round's result in `to`. A count of 5 gives the same single extra round
  // as 2.
  if (iterations > 1) {
    m.set_vector("offsets", {u, v, 0, 0});
    engine::Graphics::blit(&to, tmp, &m, blurPass);
    m.set_vector("offsets", {u, -v, 0, 0});
    engine::Graphics::blit(tmp, &to, &m, blurPass);
  }
  engine::RenderTexture::release_temporary(tmp);
}

void HeightDepthOfField::CustomGraphicsBlit(engine::RenderTexture* source, engine::RenderTexture* dest,
                                            engine::Material& fxMaterial, int passNr) {
  fxMaterial.set_texture("_MainTex", source);
  // The depth of each corner is its row of "_FrustumCornersWS": 3 bottom left, 2 bottom right,
  // 1 top right, 0 top left. The pass places the quad itself.
  const std::vector<engine::QuadVertex> v = {
      {{0, 0, 3}, {0, 0}}, {{1, 0, 2}, {1, 0}}, {{1, 1, 1}, {1, 1}}, {{0, 1, 0}, {0, 1}}};
  engine::Graphics::draw_quads(dest, fxMaterial, passNr, v);
}

void HeightDepthOfField::on_render_image(engine::RenderTexture& source, engine::RenderTexture& destination) {
  engine::Camera* cam = game_object().get_component<engine::Camera>();
  // Without a camera or both materials the picture is copied unchanged, so the destination is
  // still filled.
  if (!dofMaterial || !dofBlurMaterial || !cam) {
    engine::Graphics::blit(&source, &destination);
    return;
  }
  widthOverHeight = static_cast<float>(source.width()) / static_cast<float>(source.height());
  oneOverBaseSize = 1.0f / 512.0f;
  cameraNear = cam->near_clip_plane;
  cameraFar = cam->far_clip_plane;
  cameraFov = cam->field_of_view;
  cameraAspect = cam->aspect();

  const engine::Transform& ct = cam->transform();
  const FrustumCorners corners = frustum_corners(cameraNear, cameraFar, cameraFov, cameraAspect, ct.right(), ct.up(),
                                                 ct.forward());
  engine::Material& dof = *dofMaterial;
  engine::Material& blur = *dofBlurMaterial;
  dof.set_matrix("_FrustumCornersWS", corners.rows);
  dof.set_vector("_CameraWS", engine::Vec4(ct.position(), 0));

  const engine::Transform* focus = objectFocus.get();
  const engine::Transform& t = focus ? *focus : ct;
  float r = 0.55f;  // also for a focus object without a collider
  // A collider whose extents.y is 1 gives 0.75 in place of the default.
  if (focus)
    if (auto* c = focus->game_object().get_component<engine::Collider>()) r = 0.75f * c->bounds().extents.y;
  // smoothness is a divisor and must not be zero. A focus at height 1.5 with a y scale of 2 and
  // smoothness 2 gives {1.25, 1, 1, r}.
  dof.set_vector("_ObjectFocusParameter", {t.position().y - 0.25f, t.local_scale().y / smoothness, 1, r});
  dof.set_float("_ForegroundBlurExtrude", foregroundBlurExtrude);
  dof.set_vector("_InvRenderTargetSize",
                 {1.0f / static_cast<float>(source.width()), 1.0f / static_cast<float>(source.height()), 0, 0});

  const int d = divider(resolution);
  const int w = source.width(), h = source.height();
  engine::RenderTexture* F = engine::RenderTexture::get_temporary(w, h, 0);
  // Integer division can reach 0 for a tiny picture, hence the floor of one pixel. At Medium, 1280
  // by 720 gives 640 by 360 here and 320 by 180 for L.
  engine::RenderTexture* M1 = engine::RenderTexture::get_temporary(std::max(1, w / d), std::max(1, h / d), 0);
  engine::RenderTexture* M2 = engine::RenderTexture::get_temporary(std::max(1, w / d), std::max(1, h / d), 0);
  engine::RenderTexture* L = engine::RenderTexture::get_temporary(std::max(1, w / (2 * d)), std::max(1, h / (2 * d)),
                                                                  0);
  F->name = "dof F";
  M1->name = "dof M1";
  M2->name = "dof M2";
  L->name = "dof L";
  for (engine::Texture* x :
       {static_cast<engine::Texture*>(&source), static_cast<engine::Texture*>(F), static_cast<engine::Texture*>(M1),
        static_cast<engine::Texture*>(M2), static_cast<engine::Texture*>(L)})
    x->filter_mode = engine::FilterMode::Bilinear;

  // Draws into source itself, so it has to come before the blits below that read source.
  CustomGraphicsBlit(nullptr, &source, dof, 3);

  // Background.
  engine::Graphics::blit(&source, M2, &dof, 6);
  // M1 takes the narrower blur and L is blurred again from M1 at the full spread, so L is the
  // softer of the two.
  Blur(*M2, *M1, 1, 0, 0.75f * maxBlurSpread);
  Blur(*M1, *L, 2, 0, maxBlurSpread);
  blur.set_texture("_TapLow", L);
  blur.set_texture("_TapMedium", M1);
  // M2 can be overwritten now, since M1 and L already hold what was drawn from it. This pass gets
  // its input from the two tap textures, not from a blit source.
  engine::Graphics::blit(nullptr, M2, &blur, 2);
  dof.set_texture("_TapLowBackground", M2);
  dof.set_texture("_TapMedium", M1);

  // The result goes to F first because the pass reads source. The quad then draws it back into
  // source for the foreground stage.
  engine::Graphics::blit(&source, F, &dof, visualize ? 2 : 0);
  CustomGraphicsBlit(F, &source, dof, 5);

  // Foreground, from the picture with its background blurred.
  engine::Graphics::blit(&source, M2, &dof, 6);
  // The same chain through blur pass 1. It reuses M1, M2 and L, so the background blur has to be
  // mixed in before this point.
  Blur(*M2, *M1, 1, 1, 0.75f * maxBlurSpread);
  Blur(*M1, *L, 2, 1, maxBlurSpread);
  blur.set_texture("_TapLow", L);
  blur.set_texture("_TapMedium", M1);
  engine::Graphics::blit(nullptr, M2, &blur, 2);

  dof.set_texture("_TapLowForeground", M2);
  dof.set_texture("_TapMedium", M1);
  engine::Graphics::blit(&source, &destination, &dof, visualize ? 1 : 4);

  // The last blit still samples M1 and M2, so the release follows it. The early return above has
  // taken no buffers and has none to give back.
  engine::RenderTexture::release_temporary(F);
  engine::RenderTexture::release_temporary(M1);
  engine::RenderTexture::release_temporary(M2);
  engine::RenderTexture::release_temporary(L);
}

}  // namespace game
