// The height depth of field's steps, buffer sizes and shader values, as the null device records
// them.
#include "effects_rig.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/material.hpp"
#include "game/effects/height_depth_of_field.hpp"

namespace effects_test {
namespace {

using game::DofResolution;
using game::HeightDepthOfField;

// Runs the height depth of field on a headless rig and compares what the null device recorded with
// hand-worked values. The fixture's add sets the screen size, makes a camera with a depth texture
// and hangs the effect on it. A test then adjusts fields and steps a frame, because the draw
// records and the shader values come from drawing. Buffer sizes and vectors are read back through
// the effect's two materials, so those must exist first.
class Dof : public NullRig {
 protected:
  HeightDepthOfField* add(int w, int h, DofResolution r) {
    engine::Screen::set_size(w, h);
    cam = main_camera({0, 3, -10});
    cam->depth_texture_mode = engine::DepthTextureMode::Depth;
    auto* d = cam->game_object().add_component<HeightDepthOfField>();
    d->resolution = r;
    return d;
  }
  engine::Camera* cam = nullptr;
};

TEST_F(Dof, StepsRunInOrderThroughBothMaterials) {
  HeightDepthOfField* d = add(1024, 512, DofResolution::Medium);
  frame();
  ASSERT_TRUE(d->dofMaterial);
  ASSERT_TRUE(d->dofBlurMaterial);
  std::vector<std::string> all;
  // Shader names start with the seven characters of "Hidden/", so substr(7, 4) keeps the next four
  // letters: "Hidden/HeightDepthOfField" becomes "Heig". Plain copies carry an empty shader name
  // and are left out, which also keeps substr from throwing on them.
  for (const auto& r : device.records)
    if ((r.kind == Kind::Blit || r.kind == Kind::Quads) && !r.shader.empty())
      all.push_back(r.shader.substr(7, 4) + std::to_string(r.pass) + "@" + r.source + ">" + r.target);
  // The blur round runs twice, first with pass 0 and then with pass 1 of the blur material. Each
  // round goes from dof M2 through dof blur to dof M1 and then twice to dof L. The second round
  // overwrites these buffers, so dof F has to be filled between the two. Nothing before the ">"
  // means that the draw recorded no source.
  const std::vector<std::string> want = {"Heig3@>camera buffer",  "Heig6@camera buffer>dof M2",
                                         "Blur0@dof M2>dof blur", "Blur0@dof blur>dof M1",
                                         "Blur0@dof M1>dof blur", "Blur0@dof blur>dof L",
                                         "Blur0@dof L>dof blur",  "Blur0@dof blur>dof L",
                                         "Blur2@>dof M2",         "Heig0@camera buffer>dof F",
                                         "Heig5@>camera buffer",  "Heig6@camera buffer>dof M2",
                                         "Blur1@dof M2>dof blur", "Blur1@dof blur>dof M1",
                                         "Blur1@dof M1>dof blur", "Blur1@dof blur>dof L",
                                         "Blur1@dof L>dof blur",  "Blur1@dof blur>dof L",
                                         "Blur2@>dof M2",         "Heig4@camera buffer>effect output"};
  EXPECT_EQ(all, want);
}

TEST_F(Dof, BuffersShrinkByTheResolutionsDivider) {
  struct Case {
    int w, h;
    DofResolution r;
    int m_w, m_h, l_w, l_h;
  };
  // The medium buffer is the screen over the divider and the low one is half of that, both cut to
  // whole pixels. At Low, 1000 / 3 gives 333, and 333 / 2 gives 166.
  for (const Case& c : {Case{1024, 512, DofResolution::Medium, 512, 256, 256, 128},
                        Case{1000, 600, DofResolution::Low, 333, 200, 166, 100},
                        Case{1024, 512, DofResolution::High, 1024, 512, 512, 256}}) {
    SCOPED_TRACE(c.w);
    HeightDepthOfField* d = add(c.w, c.h, c.r);
    frame();
    const engine::Texture* m1 = d->dofMaterial->get_texture("_TapMedium");
    const engine::Texture* l = d->dofBlurMaterial->get_texture("_TapLow");
    ASSERT_TRUE(m1 && l);
    EXPECT_EQ(m1->width(), c.m_w);
    EXPECT_EQ(m1->height(), c.m_h);
    EXPECT_EQ(l->width(), c.l_w);
    EXPECT_EQ(l->height(), c.l_h);
    // Foreground and background end up sharing one low buffer.
    EXPECT_EQ(d->dofMaterial->get_texture("_TapLowForeground"), d->dofMaterial->get_texture("_TapLowBackground"));
    // This is the size of the full picture, whatever the divider.
    EXPECT_EQ(d->dofMaterial->get_vector("_InvRenderTargetSize"), Vec4(1.0f / c.w, 1.0f / c.h, 0, 0));
    // Must come last in the round: it destroys the camera and with it the effect d points to.
    // Otherwise the old effect would draw along with the next case's.
    clear_scene();
  }
  EXPECT_EQ(HeightDepthOfField::divider(DofResolution::High), 1);
  EXPECT_EQ(HeightDepthOfField::divider(DofResolution::Medium), 2);
  EXPECT_EQ(HeightDepthOfField::divider(DofResolution::Low), 3);
  EXPECT_EQ(static_cast<int>(game::DofQualitySetting2::OnlyBackground), 1);
  EXPECT_EQ(static_cast<int>(game::DofQualitySetting2::BackgroundAndForeground), 2);
}

TEST_F(Dof, FocusIsTheCameraWhenUnsetElseTheObjectWithItsColliderHalfHeight) {
  HeightDepthOfField* d = add(1280, 720, DofResolution::High);
  d->smoothness = 2;
  frame();
  // No focus object is set, so the camera's height counts: 3 - 0.25 = 2.75, and 1 / smoothness =
  // 0.5. The last value is the default used without a collider.
  EXPECT_EQ(d->dofMaterial->get_vector("_ObjectFocusParameter"), Vec4(2.75f, 0.5f, 1, 0.55f));
  EXPECT_EQ(d->dofMaterial->get_vector("_CameraWS"), Vec4(0, 3, -10, 0));
  EXPECT_EQ(d->dofMaterial->get_float("_ForegroundBlurExtrude"), 1.055f);

  engine::GameObject* truck = eng.create_object("Truck");
  truck->transform().set_position({0, 1, 5});
  truck->transform().set_local_scale({1, 3, 1});
  truck->add_component<engine::BoxCollider>()->set_size({2, 2, 4});
  d->objectFocus = truck->transform();
  frames(2);
  // Now the truck counts: x is 1 - 0.25, y is its vertical scale over the smoothness, 3 / 2, and w
  // is 0.75 times the collider's half height of 3.
  const Vec4 f = d->dofMaterial->get_vector("_ObjectFocusParameter");
  EXPECT_NEAR(f.x, 0.75f, 1e-5f);
  EXPECT_NEAR(f.y, 1.5f, 1e-5f);
  EXPECT_NEAR(f.w, 0.75f * 3, 1e-4f);  // the box is 6 m tall once scaled

  // A focus object without a collider falls back to the default 0.55.
  engine::GameObject* sign = eng.create_object("Sign");
  d->objectFocus = sign->transform();
  frame();
  EXPECT_EQ(d->dofMaterial->get_vector("_ObjectFocusParameter").w, 0.55f);
}

TEST_F(Dof, VisualizeSwapsTheTwoPicturePasses) {
  HeightDepthOfField* d = add(640, 360, DofResolution::Medium);
  d->visualize = true;
  frame();
  const auto s = steps("Hidden/HeightDepthOfField");
  // Index 2 is the third step of this material, the one that fills dof F; it uses pass 2 where the
  // normal picture uses 0. The final step uses pass 1 in place of 4.
  EXPECT_EQ(s[2], "2@camera buffer>dof F");
  EXPECT_EQ(s.back(), "1@camera buffer>effect output");
}

TEST_F(Dof, SwitchedOffDropsBothMaterialsAndBackOnMakesThemAgain) {
  HeightDepthOfField* d = add(640, 360, DofResolution::Medium);
  frame();
  // Both switches act at once, with no frame stepped between them and the checks.
  d->set_enabled(false);
  EXPECT_FALSE(d->dofMaterial);
  EXPECT_FALSE(d->dofBlurMaterial);
  d->set_enabled(true);
  EXPECT_TRUE(d->dofMaterial);
  EXPECT_TRUE(d->dofBlurMaterial);
  d->dofShader.reset();
  // CheckSupport does more than answer: on failure it also switches the effect off.
  EXPECT_FALSE(d->CheckSupport());
  EXPECT_FALSE(d->enabled());
}

}  // namespace
}  // namespace effects_test
