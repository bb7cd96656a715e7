// The phones' post-effect chain: its buffers by setting, the steps of a frame, the final copy and
// the guards for missing scene parts.
#include "game/effects/ios_post_effects.hpp"
#include "effects_rig.hpp"
#include "engine/render/material.hpp"

namespace effects_test {
namespace {

using game::IOSPostEffects;
using game::IOSPostEffectsFinalBlit;

// Fixture for the chain tests. The main camera carries the chain and a second camera carries the
// final copy, so a test gets both halves of a frame from one call to add(). The pointers are
// filled by add() and refer to objects of the scene built last, so after clear_scene() they must
// not be used until add() has run again.
class Chain : public NullRig {
 protected:
  // The callback runs inside the build, after the material and focus are assigned, so a case can
  // override either of them, as the test without focus does by resetting it. The chain's buffers
  // can be read as soon as this returns, so settings that decide their sizes have to go through
  // the callback. Passing false for the material leaves cameraBlitMat unset.
  IOSPostEffects* add(const std::function<void(IOSPostEffects&)>& set = {}, bool material = true) {
    IOSPostEffects* fx = nullptr;
    eng.build([&] {
      cam = main_camera();
      fx = cam->game_object().add_component<IOSPostEffects>();
      if (material) {
        fx->cameraBlitMat = engine::Material::create("Hidden/IOSPostEffects");
        fx->cameraBlitMat->name = "CameraBlit";
      }
      focus = eng.create_object("Focus");
      focus->transform().set_position({0, 0, 2});
      fx->focusTransform = focus->transform();
      if (set) set(*fx);
      engine::GameObject* ui = eng.create_object("Final Camera");
      ui_cam = ui->add_component<engine::Camera>();
      // The higher depth makes this camera render after the main one, when the chain's picture is
      // ready to copy. With an empty culling mask and a depth-only clear it adds no objects and no
      // background colour of its own.
      ui_cam->depth = 1;
      ui_cam->clear_flags = engine::CameraClearFlags::Depth;
      ui_cam->culling_mask = 0;
      final_blit = ui->add_component<IOSPostEffectsFinalBlit>();
    });
    return fx;
  }
  // An absent buffer reads as "none", so one string comparison checks both whether a buffer exists
  // and how large it is.
  static std::string size(const std::shared_ptr<engine::RenderTexture>& t) {
    return t ? std::to_string(t->width()) + "x" + std::to_string(t->height()) : "none";
  }
  engine::Camera* cam = nullptr;
  engine::Camera* ui_cam = nullptr;
  engine::GameObject* focus = nullptr;
  IOSPostEffectsFinalBlit* final_blit = nullptr;
};

TEST_F(Chain, BuffersBySetting) {
  struct Case {
    const char* name;
    std::function<void(IOSPostEffects&)> set;
    const char *camera, *a, *b, *c, *d;
    bool camera_pot;
  };
  // The columns are the camera buffer, then A to D. A exists only when the camera buffer has the
  // screen's size. B and C are 256x256 and 128x128 when square; with the square setting off their
  // heights halve to 256x128 and 128x64. The cheap setting needs neither, and D is 256x128 in each
  // case.
  const Case cases[] = {
      {"defaults", {}, "1024x512", "none", "256x256", "128x128", "256x128", true},
      {"screen size", [](IOSPostEffects& f) { f.useCustomCamerabufferSize = false; }, "1920x1080", "512x256", "256x256",
       "128x128", "256x128", false},
      {"cheap", [](IOSPostEffects& f) { f.cheapPostEffects = true; }, "1024x512", "none", "none", "none", "256x128",
       true},
      {"not square", [](IOSPostEffects& f) { f.SquareLowerDownSampleBuffers = false; }, "1024x512", "none", "256x128",
       "128x64", "256x128", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the scene is built because the second case takes its camera buffer straight from
    // the screen, 1920x1080. Those sides are not powers of two, hence the false in that row, while
    // 1024x512 gives true.
    engine::Screen::set_size(1920, 1080);
    IOSPostEffects* fx = add(c.set);
    EXPECT_EQ(size(fx->cameraRenderTexture), c.camera);
    EXPECT_EQ(size(fx->customGrabRenderTextureA), c.a);
    EXPECT_EQ(size(fx->customGrabRenderTextureB), c.b);
    EXPECT_EQ(size(fx->customGrabRenderTextureC), c.c);
    EXPECT_EQ(size(fx->customGrabRenderTextureD), c.d);
    EXPECT_EQ(fx->cameraRenderTexture->is_power_of_two, c.camera_pot);
    EXPECT_EQ(fx->cameraRenderTexture->depth_bits(), 16);
    EXPECT_EQ(cam->target_texture, fx->cameraRenderTexture);
    // The capture texture is whichever buffer holds the picture at that stage: D for the cheap
    // chain, the camera buffer itself at a custom size, and the copy in A at screen size.
    engine::Texture* capture = engine::Shader::get_global_texture("_CaptureTex");
    if (fx->cheapPostEffects) {
      EXPECT_EQ(capture, fx->customGrabRenderTextureD.get());
      EXPECT_EQ(fx->cameraBlitMat->get_texture("_BlurTexD"), capture);
    } else {
      EXPECT_EQ(capture,
                fx->useCustomCamerabufferSize ? fx->cameraRenderTexture.get() : fx->customGrabRenderTextureA.get());
      EXPECT_EQ(fx->cameraBlitMat->get_texture("_BlurTexA"), fx->customGrabRenderTextureB.get());
      EXPECT_EQ(fx->cameraBlitMat->get_texture("_BlurTexB"), fx->customGrabRenderTextureC.get());
    }
    clear_scene();
  }
}

TEST_F(Chain, AFrameReducesThenCombinesThenTheSecondCameraCopiesToTheScreen) {
  IOSPostEffects* fx = add([](IOSPostEffects& f) {
    f.bloomCutoff = 0.3f;
    f.bloomStrength = 0.6f;
    f.DOFApature = 2;
  });
  frame();
  EXPECT_EQ(engine::Shader::get_global_float("_BloomCutoff"), 0.3f);
  EXPECT_EQ(engine::Shader::get_global_float("_BloomStrength"), 0.6f);
  EXPECT_EQ(engine::Shader::get_global_float("_DOFApature"), 2);
  EXPECT_NEAR(engine::Shader::get_global_float("_DepthFar"), 12, 1e-5f);
  // Each step reads as pass@source>target. Pass 1 runs twice, shrinking the camera picture into B
  // and then B into C. Pass 0 names no source and writes D, and pass 3 puts the result on the
  // screen. The order matters, since C is made from B.
  EXPECT_EQ(steps("Hidden/IOSPostEffects"),
            (std::vector<std::string>{"1@cameraRenderTexture>customGrabRenderTextureB",
                                      "1@customGrabRenderTextureB>customGrabRenderTextureC",
                                      "0@>customGrabRenderTextureD", "3@cameraRenderTexture>screen"}));
  EXPECT_EQ(final_blit->chain(), fx);
  // The camera keeps the screen's shape while it draws into the 2:1 texture.
  EXPECT_NEAR(cam->aspect(), 1280.0f / 720.0f, 1e-5f);
}

TEST_F(Chain, ScreenSizeStartsWithAPlainCopyAndCheapIsOnePass) {
  add([](IOSPostEffects& f) { f.useCustomCamerabufferSize = false; });
  frame();
  std::vector<std::string> plain;
  // The plain copy uses no shader, so it has to be picked out of the raw device records by its
  // empty shader name rather than through steps().
  for (const auto& r : device.records)
    if (r.kind == Kind::Blit && r.source == "cameraRenderTexture" && r.shader.empty()) plain.push_back(r.target);
  EXPECT_EQ(plain, (std::vector<std::string>{"customGrabRenderTextureA"}));
  // Once A exists the reduction starts from it and not from the camera buffer, so the copy into A
  // has to come first.
  EXPECT_EQ(steps("Hidden/IOSPostEffects").front(), "1@customGrabRenderTextureA>customGrabRenderTextureB");
  clear_scene();

  add([](IOSPostEffects& f) { f.cheapPostEffects = true; });
  frame();
  // Two steps instead of four: pass 4 goes straight from the camera buffer to D, and the screen
  // copy uses pass 5 in place of 3.
  EXPECT_EQ(steps("Hidden/IOSPostEffects"), (std::vector<std::string>{"4@cameraRenderTexture>customGrabRenderTextureD",
                                                                      "5@cameraRenderTexture>screen"}));
}

// The copy without a blurred picture stands for the full one only while that picture is black:
// one handed to the material later (or a full chain's) brings the full copy back.
TEST_F(Chain, TheCopySkipsTheBlurredPictureOnlyWhileItIsBlack) {
  IOSPostEffects* fx = add([](IOSPostEffects& f) { f.cheapPostEffects = true; });
  EXPECT_EQ(fx->final_pass(), 5);
  auto blurred = std::make_shared<engine::RenderTexture>(64, 64, 0, engine::RenderTextureFormat::ARGB32);
  blurred->name = "blurred";
  // Replacing the texture after the chain has started shows that the pass is chosen from what the
  // material holds when the copy runs, not from a choice made once at the start.
  fx->cameraBlitMat->set_texture("_BlurTexA", blurred);
  frame();
  EXPECT_EQ(steps("Hidden/IOSPostEffects").back(), "3@cameraRenderTexture>screen");
  fx->cameraBlitMat->set_texture("_BlurTexA", engine::Texture2D::black_texture());
  frame();
  EXPECT_EQ(steps("Hidden/IOSPostEffects").back(), "5@cameraRenderTexture>screen");
  clear_scene();
  EXPECT_EQ(add()->final_pass(), 3);
}

TEST_F(Chain, SwitchedOffOrWithoutMaterialTheCameraDrawsToTheScreenAndTheCopyDoesNothing) {
  for (bool material : {true, false}) {
    SCOPED_TRACE(material);
    // The two runs test one guard each. With a material the effect is switched off; without one it
    // stays switched on, so the missing material alone must stop the chain.
    IOSPostEffects* fx = add([&](IOSPostEffects& f) { f.UseIOSPostEffects = !material; }, material);
    frame();
    EXPECT_EQ(cam->target_texture, nullptr);
    EXPECT_EQ(fx->cameraRenderTexture, nullptr);
    EXPECT_TRUE(steps("Hidden/IOSPostEffects").empty());
    clear_scene();
  }
}

TEST_F(Chain, WithoutFocusTheDistanceStaysAndWithoutMainCameraTheCopyDoesNothing) {
  // Seven is a marker: the chain derives _DepthFar from the focus object, so an unchanged 7 after
  // the frame shows that nothing was written.
  engine::Shader::set_global_float("_DepthFar", 7);
  add([](IOSPostEffects& f) { f.focusTransform.reset(); });
  frame();
  EXPECT_EQ(engine::Shader::get_global_float("_DepthFar"), 7);
  clear_scene();

  // This camera is neither tagged as main nor named "Main Camera", so the copy has no chain to
  // find and must pass the frame without drawing.
  IOSPostEffectsFinalBlit* lone = nullptr;
  eng.build([&] {
    engine::GameObject* g = eng.create_object("Final Camera");
    g->add_component<engine::Camera>();
    lone = g->add_component<IOSPostEffectsFinalBlit>();
  });
  frame();
  EXPECT_EQ(lone->chain(), nullptr);
  EXPECT_TRUE(steps("Hidden/IOSPostEffects").empty());
}

// A race's follow camera is the main camera but waits switched off behind the race camera's
// opening: the copy presents its chain from the first frame it draws into its texture.
TEST_F(Chain, AMainCameraSwitchedOnAfterTheCopysStartIsPresentedFromThen) {
  IOSPostEffects* fx = add();
  // With the main camera inactive the first frame finds no chain. The copy must therefore look
  // again in later frames instead of keeping the empty result of its first search.
  cam->game_object().set_active(false);
  frame();
  EXPECT_EQ(final_blit->chain(), nullptr);
  EXPECT_TRUE(steps("Hidden/IOSPostEffects").empty());
  cam->game_object().set_active(true);
  // Cleared so that the step checked below can only come from the frame after the camera was
  // switched on.
  device.records.clear();
  frame();
  EXPECT_EQ(final_blit->chain(), fx);
  EXPECT_EQ(steps("Hidden/IOSPostEffects").back(), "3@cameraRenderTexture>screen");
}

TEST_F(Chain, TheCopyFindsTheChainByTheNameMainCameraWhenNoCameraIsTagged) {
  IOSPostEffects* fx = nullptr;
  IOSPostEffectsFinalBlit* blit = nullptr;
  eng.build([&] {
    // The object gets the name but no tag, so only the search by name can succeed.
    engine::GameObject* g = eng.create_object("Main Camera");
    g->add_component<engine::Camera>();
    fx = g->add_component<IOSPostEffects>();
    fx->cameraBlitMat = engine::Material::create("Hidden/IOSPostEffects");
    blit = eng.create_object("Final Camera")->add_component<IOSPostEffectsFinalBlit>();
  });
  frame();
  EXPECT_EQ(blit->chain(), fx);
}

}  // namespace
}  // namespace effects_test
