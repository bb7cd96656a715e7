// The noise and bloom effects and their shared checks, as the null device records them.
#include <algorithm>
#include <cmath>

#include "effects_rig.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "game/effects/colored_noise.hpp"
#include "game/effects/mobile_bloom.hpp"
#include "game/effects/post_effects.hpp"

namespace effects_test {
namespace {

using game::ColoredNoise;
using game::MobileBloom;
using game::PostEffects;

// Tests the noise and bloom effects and the shader checks they share by reading the null device's
// draw records and the materials' values. Fixtures attach one effect to a main camera; the test
// sets fields, steps a frame and looks at what was drawn. The grid behind the noise is also called
// directly, to check its vertices. The records describe the last frame alone, so a test that
// follows a change over time has to read them after each step.
TEST(PostEffectsHelpers, MaterialIsKeptMadeOrRefusedWithTheirLogLines) {
  engine::log::Capture log;
  auto noise = engine::Shader::find("Hidden/ColoredNoise");
  ASSERT_TRUE(noise);
  auto m = std::make_shared<engine::Material>(noise);
  EXPECT_EQ(PostEffects::CheckShaderAndCreateMaterial(noise, m), m);  // already uses it: kept
  auto made = PostEffects::CheckShaderAndCreateMaterial(noise, nullptr);
  ASSERT_TRUE(made);
  // With no material to keep, a new one is made on the shader, separate from m.
  EXPECT_NE(made, m);
  EXPECT_EQ(made->shader(), noise);

  m->name = "Noise";
  // A missing shader gives no material, even when a usable one is passed in. The log names that
  // material.
  EXPECT_EQ(PostEffects::CheckShaderAndCreateMaterial(nullptr, m), nullptr);
  EXPECT_TRUE(log.contains("PostEffects: missing shader for Noise"));
  EXPECT_EQ(PostEffects::CheckShaderAndCreateMaterial(nullptr, nullptr), nullptr);
  // Without a material the message ends after "for ", so the shared beginning counts both lines.
  EXPECT_EQ(log.count("PostEffects: missing shader for "), 2u);
  EXPECT_TRUE(PostEffects::CheckSupport(false));
  EXPECT_TRUE(PostEffects::CheckSupport(true));
}

class Noise : public NullRig {
 protected:
  // The effect gets a 128 by 128 grain at once, as without one it would only copy the frame.
  ColoredNoise* add(int w, int h) {
    engine::Screen::set_size(w, h);
    engine::Camera* cam = main_camera();
    auto* n = cam->game_object().add_component<ColoredNoise>();
    n->noiseTexture = std::make_shared<engine::Texture2D>(128, 128);
    return n;
  }
};

TEST_F(Noise, GridHasOneCellPer64SourcePixelsSteppedInSinglePrecision) {
  struct Case {
    int w, h;
    std::size_t quads;
  };
  // Columns are the width over 64, and rows are rounded up: 540 / 64 = 8.4 gives 9 and 720 / 64 =
  // 11.25 gives 12.
  for (const Case& c : {Case{1024, 512, 16 * 8}, Case{960, 540, 15 * 9}, Case{1280, 720, 20 * 12}, Case{64, 64, 1}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // Each case has its own engine, device and render system, so no camera or record carries over.
    // The render system refers to the other two and is declared last, so that it is destroyed
    // first.
    engine::Engine e;
    engine::NullDevice d;
    engine::RenderSystem rs(e, d);
    engine::Screen::set_size(c.w, c.h);
    engine::GameObject* g = e.create_object("Main Camera");
    g->add_component<engine::Camera>();
    auto* n = g->add_component<ColoredNoise>();
    n->noiseTexture = std::make_shared<engine::Texture2D>(128, 128);
    e.step(1.0f / 30.0f);
    std::size_t quads = 0;
    int draws = 0;
    for (const auto& r : d.records)
      if (r.kind == Kind::Quads) {
        // Counts cells and draws apart: the whole grid must go out in a single draw.
        quads += r.quads;
        ++draws;
        EXPECT_EQ(r.shader, "Hidden/ColoredNoise");
        EXPECT_EQ(r.pass, 0);
        EXPECT_EQ(r.target, "effect output");
      }
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(quads, c.quads);
  }
}

TEST(NoiseGrid, CellsAreSquareAndTheLastRowReachesPastTheTop) {
  const auto v = game::noise_quad_grid(960, 540, 128);
  // Four vertices for each cell, 15 across and 9 up.
  ASSERT_EQ(v.size(), 15u * 9u * 4u);
  float top = 0, right = 0;
  for (const auto& q : v) {
    top = std::max(top, q.position.y);
    right = std::max(right, q.position.x);
    EXPECT_FLOAT_EQ(q.position.z, 0.1f);
  }
  // A cell is 1 / 15 wide and, to look square, 16 / 9 times that in height: 0.1185. Eight rows
  // would end at 0.948 and leave a bare strip, so the ninth runs past 1.
  EXPECT_NEAR(top, 9 * (1.0f / 15) * (960.0f / 540), 1e-4f);  // about 1.067
  EXPECT_NEAR(right, 1, 1e-5f);
  // Each quad's corners in order, with its window of the noise t = 64 / 128 across, flipped or not.
  for (std::size_t i = 0; i < v.size(); i += 4) {
    // s is the signed width of the window. A negative s is a flipped window, and the vertical step
    // must carry the same sign, so both directions flip together. Corner 1 is across from corner
    // 0, 2 is diagonal to it, and 3 is above it with the same u.
    const float s = v[i + 1].uv.x - v[i].uv.x;
    EXPECT_NEAR(std::abs(s), 0.5f, 1e-5f);
    EXPECT_NEAR(v[i + 2].uv.y - v[i].uv.y, s, 1e-5f);
    EXPECT_EQ(v[i + 3].uv.x, v[i].uv.x);
    EXPECT_GE(v[i].uv.x, -1);
    EXPECT_LE(v[i].uv.x, 1);
    EXPECT_NEAR(v[i + 2].position.x - v[i].position.x, 1.0f / 15, 1e-5f);
  }
  // New windows every image.
  EXPECT_NE(game::noise_quad_grid(960, 540, 128)[0].uv, v[0].uv);
}

TEST_F(Noise, AmountAddsTheLocalPartSignedLikeTheGlobal) {
  ColoredNoise* n = add(1280, 720);
  struct Case {
    float global, local, want;
  };
  // The local part is added to the size of the global amount, and the global's sign is kept:
  // -0.075 with 0.375 gives -0.45. A global of zero counts as positive.
  for (const Case& c :
       {Case{0.075f, 0, 0.075f}, Case{0.075f, 0.375f, 0.45f}, Case{-0.075f, 0.375f, -0.45f}, Case{0, 0.375f, 0.375f}}) {
    n->globalNoiseAmount = c.global;
    n->localNoiseAmount = c.local;
    // The amount reaches the material while drawing, so each case needs its own frame.
    frame();
    ASSERT_TRUE(n->noise);
    EXPECT_NEAR(n->noise->get_float("_NoiseAmount"), c.want, 1e-6f);
    EXPECT_EQ(n->noise->get_texture("_NoiseTex"), n->grain().get());
  }
}

// The pass reads a level-less copy of the grain: the same top level, made again whenever the
// texture is swapped or its pixels change, and never one frame stale.
TEST_F(Noise, ThePassReadsALevelLessCopyThatFollowsTheGrain) {
  ColoredNoise* n = add(1280, 720);
  // Materials hand out the base texture type; the cast is valid because the grain and its copy are
  // both Texture2D.
  auto pixel = [&](engine::Texture* t) { return static_cast<engine::Texture2D*>(t)->get_pixel(5, 7); };
  // Steps a frame before looking, since the copy is brought up to date as the effect draws.
  // Comparing the returned pointers tells a kept copy from another texture.
  auto read = [&] {
    frame();
    return n->noise->get_texture("_NoiseTex");
  };
  n->noiseTexture->set_pixel(5, 7, engine::Color(1, 0, 0, 1));
  n->noiseTexture->apply();
  engine::Texture* first = read();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, n->noiseTexture.get());
  // The copy has no smaller levels, but its top level equals the source pixel for pixel.
  EXPECT_FALSE(static_cast<engine::Texture2D*>(first)->mipmaps());
  EXPECT_EQ(static_cast<engine::Texture2D*>(first)->pixels(), n->noiseTexture->pixels());
  EXPECT_EQ(read(), first);  // unchanged grain: the same copy, no new upload

  // Pixels changed: the copy follows on the next frame.
  n->noiseTexture->set_pixel(5, 7, engine::Color(0, 0, 1, 1));
  n->noiseTexture->apply();
  // One frame is enough: the frame that follows the change already reads the new blue.
  EXPECT_EQ(pixel(read()), engine::Color(0, 0, 1, 1));

  // Sampling changed without new pixels: followed too.
  n->noiseTexture->filter_mode = engine::FilterMode::Point;
  // These are plain fields and no apply follows, so a copy that watched the pixels alone would
  // miss them.
  n->noiseTexture->wrap_mode = engine::WrapMode::Clamp;
  engine::Texture* t = read();
  EXPECT_EQ(t->filter_mode, engine::FilterMode::Point);
  EXPECT_EQ(t->wrap_mode, engine::WrapMode::Clamp);

  // Swapped for another texture of the same size: a copy of the new one.
  auto other = std::make_shared<engine::Texture2D>(128, 128, engine::TextureFormat::RGBA32, engine::Color(0, 1, 0, 1));
  // Its size equals the old one's, so the swap cannot be told from the dimensions.
  n->noiseTexture = other;
  EXPECT_EQ(pixel(read()), engine::Color(0, 1, 0, 1));

  // A texture already without levels is read as it is.
  auto plain = std::make_shared<engine::Texture2D>(64, 64, engine::TextureFormat::RGBA32, engine::Color::white(),
                                                   false);
  n->noiseTexture = plain;
  EXPECT_EQ(read(), plain.get());

  // Without a texture grain returns null, which is checked directly, with no frame drawn.
  n->noiseTexture.reset();
  EXPECT_EQ(n->grain(), nullptr);
}

TEST_F(Noise, SwitchedOffDropsItsMaterialAndMakesItAgainWhenBackOn) {
  ColoredNoise* n = add(1280, 720);
  frame();
  ASSERT_TRUE(n->noise);
  // The material goes and comes back within set_enabled itself; no frame is needed for either.
  n->set_enabled(false);
  EXPECT_FALSE(n->noise);
  n->set_enabled(true);
  EXPECT_TRUE(n->noise);
  frame();
  // Two frames have drawn noise by now, but one draw is found, because the records hold the last
  // frame alone.
  EXPECT_EQ(of(Kind::Quads).size(), 1u);
}

TEST_F(Noise, WithoutMaterialOrNoiseTextureTheFrameIsCopiedPlainly) {
  ColoredNoise* n = add(1280, 720);
  n->noiseTexture.reset();
  frame();
  EXPECT_TRUE(of(Kind::Quads).empty());
  const auto blits = of(Kind::Blit);
  // The effect still has to pass the picture on, so its plain copy comes first and at least one
  // more blit follows it. An empty shader name marks a copy without a material.
  ASSERT_GE(blits.size(), 2u);
  EXPECT_EQ(blits[0].source, "camera buffer");
  EXPECT_EQ(blits[0].target, "effect output");
  EXPECT_EQ(blits[0].shader, "");
}

TEST_F(Noise, AnAbsentShaderSwitchesTheEffectOffAndThePictureGoesOnUnprocessed) {
  ColoredNoise* n = add(1280, 720);
  frame();
  // The first frame has made the material, so the checks below can show it being dropped.
  n->noiseShader.reset();
  EXPECT_FALSE(n->Supported());
  // Supported only answers, while CheckSupport also acts: it switches the effect off, and the
  // material goes with it.
  EXPECT_FALSE(n->CheckSupport());
  EXPECT_FALSE(n->enabled());
  EXPECT_FALSE(n->noise);
  frame();
  EXPECT_TRUE(of(Kind::Quads).empty());
  ASSERT_EQ(of(Kind::Blit).size(), 0u);  // no effect left: the camera draws straight to the screen
}

class Bloom : public NullRig {
 protected:
  MobileBloom* add(int w, int h) {
    engine::Screen::set_size(w, h);
    return main_camera()->game_object().add_component<MobileBloom>();
  }
};

TEST_F(Bloom, PassesRunThroughTwoQuarterBuffersWithItsParameter) {
  MobileBloom* b = add(1024, 512);
  b->intensity = 0.3f;
  b->colorMixBlend = 0.5f;
  b->colorMix = Color(0.2f, 0.4f, 0.6f, 1);
  frame();
  // The picture shrinks into A, goes to B and back to A, and the last pass draws the camera buffer
  // again with the result bound as _Bloom. Two buffers are enough because no pass reads the one it
  // writes.
  EXPECT_EQ(steps("Hidden/MobileBloom"),
            (std::vector<std::string>{"1@camera buffer>bloom A", "2@bloom A>bloom B", "3@bloom B>bloom A",
                                      "4@camera buffer>effect output"}));
  ASSERT_TRUE(b->apply);
  const Vec4 p = b->apply->get_vector("_Parameter");
  // The mix blend arrives as a quarter, 0.5 * 0.25, and the intensity as 1 - 0.3.
  EXPECT_NEAR(p.x, 0.125f, 1e-6f);
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(p.z, 0);
  EXPECT_NEAR(p.w, 0.7f, 1e-6f);
  EXPECT_EQ(b->apply->get_color("_ColorMix"), Color(0.2f, 0.4f, 0.6f, 1));
  engine::Texture* bloom = b->apply->get_texture("_Bloom");
  ASSERT_TRUE(bloom);
  // A quarter of the screen in both directions: 1024 / 4 and 512 / 4.
  EXPECT_EQ(bloom->width(), 256);
  EXPECT_EQ(bloom->height(), 128);
  EXPECT_EQ(b->rtFormat, engine::RenderTextureFormat::RGB565);
}

TEST_F(Bloom, QuarterBuffersAreAtLeastOnePixel) {
  // 3 / 4 and 2 / 4 are both zero in whole numbers, and a buffer needs at least one pixel. The
  // four passes must run even so.
  MobileBloom* b = add(3, 2);
  frame();
  ASSERT_EQ(steps("Hidden/MobileBloom").size(), 4u);
  engine::Texture* bloom = b->apply->get_texture("_Bloom");
  ASSERT_TRUE(bloom);
  EXPECT_EQ(bloom->width(), 1);
  EXPECT_EQ(bloom->height(), 1);
}

TEST_F(Bloom, DamageFlashDecaysAndSwitchesTheFirstPassBack) {
  MobileBloom* b = add(1024, 512);
  frame();
  b->game_object().send("OnDamage");
  // The message sets the tint at once, before a frame is drawn.
  EXPECT_EQ(b->agonyTint, 1);
  // 1 - 2.75 t falls below 0.5 after about 0.18 s: at 30 frames a second the sixth image.
  std::vector<int> first_pass;
  for (int i = 0; i < 7; ++i) {
    frame();
    // The text starts with the pass number and stoi stops at the "@", so "5@camera buffer" gives
    // 5. -1 marks a frame without records.
    first_pass.push_back(device.records.empty() ? -1 : std::stoi(steps("Hidden/MobileBloom").front()));
  }
  // Each frame takes off 2.75 / 30 = 0.0917 before drawing. After five frames the tint is 0.54 and
  // pass 5 still runs; after six it is 0.45 and pass 1 is back.
  EXPECT_EQ(first_pass, (std::vector<int>{5, 5, 5, 5, 5, 1, 1}));
  EXPECT_NEAR(b->agonyTint, 1 - 7 * 2.75f / 30.0f, 1e-5f);
  frames(10);
  // Ten more frames would take off another 0.92 from the remaining 0.36, so the tint has to stop
  // at zero.
  EXPECT_EQ(b->agonyTint, 0);
}

TEST_F(Bloom, WithoutMaterialTheFrameIsCopiedPlainly) {
  MobileBloom* b = add(1024, 512);
  frame();
  // Dropped after the effect has started: the next frame does not make it again but falls back to
  // the copy.
  b->apply.reset();
  frame();
  EXPECT_TRUE(steps("Hidden/MobileBloom").empty());
  EXPECT_EQ(of(Kind::Blit).front().target, "effect output");
}

}  // namespace
}  // namespace effects_test
