// A depth of field by height: each pixel's world position is rebuilt from the camera depth
// texture and the frustum corner rays, its height compared with the focus object's, and the
// background and the foreground are blurred apart on reduced buffers and mixed over the sharp
// picture. The camera must draw a depth texture.
#pragma once

#include "engine/core/engine.hpp"
#include "game/effects/post_effects.hpp"

namespace game {

enum class DofResolution { High = 2, Medium = 3, Low = 4 };
enum class DofQualitySetting2 { OnlyBackground = 1, BackgroundAndForeground = 2 };

class HeightDepthOfField : public PostEffects {
 public:
  DofResolution resolution = DofResolution::High;
  engine::TransformRef objectFocus;  // the camera itself when unset
  float maxBlurSpread = 1.55f;
  float foregroundBlurExtrude = 1.055f;
  float smoothness = 1;
  bool visualize = false;

  engine::ShaderPtr dofBlurShader, dofShader;  // "Hidden/BlurPassesForDOF", "Hidden/HeightDepthOfField"
  engine::MaterialPtr dofBlurMaterial, dofMaterial;

  void start() override;
  void on_enable() override;
  void on_disable() override;
  void on_render_image(engine::RenderTexture& source, engine::RenderTexture& destination) override;

  void FindShaders();
  void CreateMaterials();
  bool Supported() const;
  bool CheckSupport();

  // `from` blurred into `to` through blur pass `blurPass`, across then down (and diagonally both
  // ways when `iterations` is above 1), `spread` steps of 1/512 apart.
  void Blur(engine::RenderTexture& from, engine::RenderTexture& to, int iterations, int blurPass, float spread);
  // One quad over `dest` whose corners carry their frustum row (0 top left .. 3 bottom left) as
  // the vertex depth, for passes that read the corner rays.
  static void CustomGraphicsBlit(engine::RenderTexture* source, engine::RenderTexture* dest,
                                 engine::Material& fxMaterial, int passNr);

  // The buffer divider of a resolution: 1 for High, 2 for Medium, 3 for Low.
  static int divider(DofResolution r);

 private:
  float widthOverHeight = 1.25f;
  float oneOverBaseSize = 0.001953125f;
  float cameraNear = 0.5f, cameraFar = 50, cameraFov = 60, cameraAspect = 1.333333f;
};

}  // namespace game
