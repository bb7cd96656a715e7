// The phones' post-effect chain. The main camera draws into a fixed-size texture instead of the
// screen; after it has drawn, `IOSPostEffects` reduces that picture into small capture and blur
// buffers; a second camera carrying `IOSPostEffectsFinalBlit` copies the main camera's texture
// to the screen through the final pass just before it draws itself, so its own drawing lands
// on top. The blit material's shader combines the buffers; bloom cutoff and strength, the
// depth-of-field aperture and the focus distance reach it as global values ("_BloomCutoff",
// "_BloomStrength", "_DOFApature", "_DepthFar", "_CaptureTex").
#pragma once

#include <memory>

#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"

namespace game {

class IOSPostEffects : public engine::Behaviour {
 public:
  bool UseIOSPostEffects = true;
  bool useCustomCamerabufferSize = true;
  int cameraBufferWidth = 1024, cameraBufferHeight = 512;
  int CaptureBufferWidth = 512, CaptureBufferHeight = 256;
  bool SquareLowerDownSampleBuffers = true;
  bool cheapPostEffects = false;
  float DOFApature = 1;
  float bloomStrength = 0.45f;
  float bloomCutoff = 0.4f;
  engine::TransformRef focusTransform;
  engine::MaterialPtr cameraBlitMat;
  std::shared_ptr<engine::RenderTexture> cameraRenderTexture;
  std::shared_ptr<engine::RenderTexture> customGrabRenderTextureA, customGrabRenderTextureB, customGrabRenderTextureC,
      customGrabRenderTextureD;

  void awake() override;
  void start() override;
  void on_pre_render() override;
  void on_post_render() override;

  // Whether the chain runs: switched on and with a blit material to run it with.
  bool active() const { return UseIOSPostEffects && cameraBlitMat != nullptr; }
  // The blit material's pass that brings the picture to the screen: 3, or 5 while the blurred
  // picture is black (the cheap path has none), which mixes toward black without reading it.
  int final_pass() const;

 private:
  engine::Ref<engine::Camera> _cam;
  engine::TransformRef _transform;
};

class IOSPostEffectsFinalBlit : public engine::Behaviour {
 public:
  void start() override;
  void on_pre_render() override;

  IOSPostEffects* chain() const { return iOSPostEffects.get(); }
  // The chain to copy to the screen. Set before start, it is kept: the main camera at start is
  // not always the chain's (a race opens on its race camera, the chain's camera still off).
  void set_chain(IOSPostEffects* c) { iOSPostEffects = c; }

 private:
  void find_chain();  // the main camera's chain, or that of the object named "Main Camera"
  engine::Ref<IOSPostEffects> iOSPostEffects;
};

}  // namespace game
