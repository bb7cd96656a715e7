// The effects' shaders on the GL device (Mesa's software rasterizer under SDL's offscreen
// driver): the pictures they make, probed by pixel.
#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/material.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "game/effects/colored_noise.hpp"
#include "game/effects/height_depth_of_field.hpp"
#include "game/effects/ios_post_effects.hpp"
#include "game/effects/mobile_bloom.hpp"
#include "game/effects/post_effects.hpp"
#include "game/effects/render_fog_plane.hpp"
#include "game/effects/shader_database.hpp"
#include "tests/engine/render/gl_fixture.hpp"

namespace {

using namespace engine;
using render_test::near_color;
using render_test::OffscreenTest;

// Draws small scenes and single blits on a real GL device, reads the picture back and probes
// pixels or the spread of red along a row. Scenes are mostly unlit boxes in known colours, so that
// a changed pixel can be put down to the effect under test. Several tests take a picture without
// the effect as well, which shows that the probe itself is sound. Elsewhere the expected colour is
// worked out by hand and compared within a tolerance that leaves room for rasterizing and 8-bit
// rounding.
MaterialPtr flat(Color c) {
  auto m = Material::create("Unlit/Color");
  m->set_color(c);
  return m;
}

// The cube has unit edges, so scale gives its size in world units and its front face lies half of
// scale.z nearer to the camera. The engine owns the returned object; the pointer is needed only to
// destroy it early.
GameObject* box(Engine& eng, Vec3 pos, MaterialPtr m, Vec3 scale = Vec3(1)) {
  GameObject* g = create_primitive(eng, PrimitiveType::Cube);
  g->transform().set_position(pos);
  g->transform().set_local_scale(scale);
  g->get_component<MeshRenderer>()->set_shared_material(std::move(m));
  return g;
}

// Largest minus smallest red value along a row of pixels.
float spread_along(const Image& img, int y, int x0, int x1) {
  // The limits start crossed, so the first pixel sets both. Both ends of the range are included
  // and must lie inside the image; an empty range would give -1. Red alone is enough for grey and
  // black-and-white pictures.
  float lo = 1, hi = 0;
  for (int x = x0; x <= x1; ++x) {
    lo = std::min(lo, img.at(x, y).r);
    hi = std::max(hi, img.at(x, y).r);
  }
  return hi - lo;
}

TEST_F(OffscreenTest, TheCoverHidesTheSceneThenLifts) {
  box(eng, {0, 0, 5}, flat(Color::white()), Vec3(3));
  game::ShaderDatabase* db = nullptr;
  eng.build([&] {
    Camera* cam = add_camera({0, 0, -5});
    db = cam->game_object().add_component<game::ShaderDatabase>();
    db->shaders = {Shader::find("Diffuse"), Shader::find("FX/Water")};
    db->cookShadersCover = Material::create("Hidden/CookShadersCover");
  });
  // The white box fills the middle of the view, so black here can only come from the cover.
  EXPECT_TRUE(near_color(at(frame(), kWidth / 2, kHeight / 2), Color::black()));
  int n = 0;
  // The limit of 300 frames keeps a cover that stays up from hanging the run; the white probe
  // after the loop then fails instead.
  while (db->cover() && n < 300) {
    frame();
    ++n;
  }
  EXPECT_TRUE(near_color(at(frame(), kWidth / 2, kHeight / 2), Color::white()));
}

TEST_F(OffscreenTest, NoiseGrainsAFlatPicture) {
  // The front face is at z = 10, 15 units from the camera, and reaches 20 units each way. Half the
  // view's height there is about 8.7, so the grey fills the probed row and no box edge adds to the
  // spread.
  box(eng, {0, 0, 30}, flat(Color(0.5f, 0.5f, 0.5f)), Vec3(40));
  Camera* cam = add_camera({0, 0, -5});
  auto* n = cam->game_object().add_component<game::ColoredNoise>();
  auto tex = std::make_shared<Texture2D>(64, 64);
  // A fixed seed gives the same grain on each run, so the threshold below does not depend on luck.
  engine::random::seed(3);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float v = engine::random::value();
      tex->set_pixel(x, y, Color(v, v, v, 1));
    }
  tex->apply();
  n->noiseTexture = tex;
  n->globalNoiseAmount = 0.5f;
  const Image img = frame();
  EXPECT_GT(spread_along(img, kHeight / 2, 10, 150), 0.2f);
  // The same scene without the effect must be flat again, which shows that the spread came from
  // the noise.
  n->set_enabled(false);
  const Image plain = frame();
  EXPECT_LT(spread_along(plain, kHeight / 2, 10, 150), 0.02f);
  EXPECT_TRUE(near_color(at(plain, kWidth / 2, kHeight / 2), Color(0.5f, 0.5f, 0.5f)));
}

TEST_F(OffscreenTest, BloomGlowsPastABrightEdge) {
  box(eng, {0, 0, 5}, flat(Color::white()), Vec3(2));
  Camera* cam = add_camera({0, 0, -5});
  // Half the box's width, 1, over half the view's height at distance 10 (10 * tan 30 degrees =
  // 5.77) is 0.173 of half the picture's height, counted in pixels from the middle. The probes go
  // three pixels farther out, and the dark check before the bloom is added proves that they miss
  // the box.
  const int edge_x = kWidth / 2 + static_cast<int>(1.0f / (10 * 0.57735f) * kHeight / 2);  // the box's right edge
  EXPECT_LT(at(frame(), edge_x + 3, kHeight / 2).r, 0.02f);
  cam->game_object().add_component<game::MobileBloom>();
  const Image img = frame();
  EXPECT_GT(at(img, edge_x + 3, kHeight / 2).r, 0.05f);
  // The far corner has to stay dark: the glow is local and does not lift the whole picture.
  EXPECT_TRUE(near_color(at(img, 2, 2), Color::black(), 0.03f));
}

TEST_F(OffscreenTest, HeightFogHidesWhatLiesBelowTheFogHeight) {
  Camera* cam = add_camera({0, 0, -10});
  cam->depth_texture_mode = DepthTextureMode::Depth;
  // One box lies wholly below the fog height of 0, from -5.5 to -2.5, and the other wholly above
  // it, from 2.5 to 5.5.
  box(eng, {-3, -4, 10}, flat(Color::white()), Vec3(3));
  box(eng, {3, 4, 10}, flat(Color::white()), Vec3(3));
  GameObject* plane = eng.create_object("Fog");
  plane->transform().set_parent(&cam->transform(), false);
  plane->add_component<MeshFilter>(game::fog_plane_mesh());
  auto fog = Material::create("FX/HeightFog");
  fog->set_float("_Y", 0);
  fog->set_color("_FogColor", Color(1, 0, 0, 1));
  plane->add_component<MeshRenderer>()->set_shared_material(fog);
  plane->add_component<game::RenderFogPlane>();
  frame();
  const Image img = frame();
  // Screen points count y upward from the bottom while image rows count downward from the top,
  // hence the flip: y = 0 lands in row kHeight - 1. The camera must not move between the frame and
  // the probe.
  auto pixel = [&](Vec3 w) {
    const Vec3 s = cam->world_to_screen_point(w);
    return at(img, static_cast<int>(s.x), static_cast<int>(kHeight - 1 - s.y));
  };
  // 8.5 is the depth of the boxes' front faces, 10 less half of 3.
  const Color low = pixel({-3, -4, 8.5f}), high = pixel({3, 4, 8.5f});
  // Red fog over white leaves red at full and takes away green, so green is the channel that shows
  // the fog.
  EXPECT_GT(low.r, 0.95f);
  EXPECT_LT(low.g, 0.9f);  // tinted toward the fog's red
  EXPECT_TRUE(near_color(high, Color::white(), 0.02f));
}

// Above the fog height the plane is laid flat over it, so that the depth test spares the pixels
// the fog cannot reach; below it, or too near it for the near plane, the plane stands upright.
// Either way each pixel gets the fog of its own point: the amount at a probe matches the fog's
// rule worked out here, the point above the fog stays as it is.
TEST_F(OffscreenTest, HeightFogGivesEachPointItsFogWhetherThePlaneLiesFlatOrStands) {
  // A camera position and whether the plane is expected to lie flat when seen from there.
  struct Case {
    Vec3 camera;
    bool flat;
  };
  box(eng, {-3, -4, 10}, flat(Color::white()), Vec3(3));
  box(eng, {3, 4, 10}, flat(Color::white()), Vec3(3));
  // The fog height is 0. From 3 and 6 units up the plane lies flat; at the fog height itself, and
  // at 1 unit above it, it stays upright.
  for (const Case& c :
       {Case{{0, 3, -10}, true}, Case{{0, 0, -10}, false}, Case{{0, 1, -10}, false}, Case{{0, 6, -12}, true}}) {
    SCOPED_TRACE(c.camera.y);
    Camera* cam = add_camera(c.camera);
    cam->depth_texture_mode = DepthTextureMode::Depth;
    GameObject* plane = eng.create_object("Fog");
    plane->transform().set_parent(&cam->transform(), false);
    plane->add_component<MeshFilter>(game::fog_plane_mesh());
    auto fog = Material::create("FX/HeightFog");
    fog->set_float("_Y", 0);
    fog->set_color("_FogColor", Color(1, 0, 0, 1));
    plane->add_component<MeshRenderer>()->set_shared_material(fog);
    auto* fp = plane->add_component<game::RenderFogPlane>();
    frame();
    const Image img = frame();
    EXPECT_EQ(fp->lies_flat(), c.flat);
    // The renderer goes on seeing the upright plane's bounds (culled and sorted as ever).
    EXPECT_EQ(plane->get_component<MeshFilter>()->shared_mesh()->bounds(), (Aabb{Vec3(0), Vec3(2, 0, 2)}));
    auto pixel = [&](Vec3 w) {
      const Vec3 s = cam->world_to_screen_point(w);
      return at(img, static_cast<int>(s.x), static_cast<int>(kHeight - 1 - s.y));
    };
    const Vec3 low{-3, -4, 8.5f};
    // The probe is 4 units below the fog height, so the depth part is 4 * 0.15 = 0.6. From the
    // camera at height 3 the distance is about 20.0, giving 1 - exp(-0.4) = 0.33. The amount is
    // then about 0.198 and the expected green about 0.80.
    const float amount = std::clamp(4 * 0.15f, 0.0f, 1.0f) * (1 - std::exp(-glm::distance(low, c.camera) * 0.02f));
    const Color l = pixel(low);
    EXPECT_GT(l.r, 0.95f);
    EXPECT_NEAR(l.g, 1 - amount, 0.02f);
    EXPECT_TRUE(near_color(pixel({3, 4, 8.5f}), Color::white(), 0.02f));
    // The boxes serve all the cases, but plane and camera are made anew, and a camera left behind
    // would draw into the next case's picture. The plane is the camera's child, so it goes first,
    // while its pointer still holds.
    eng.destroy_immediate(plane);
    eng.destroy_immediate(&cam->game_object());
  }
}

TEST_F(OffscreenTest, DepthOfFieldBlursAboveTheFocusBandAndKeepsTheBandSharp) {
  auto stripes = std::make_shared<Texture2D>(64, 4);
  // Stripes two texels wide: columns 0 and 1 are black, 2 and 3 white, and so on.
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 4; ++y) stripes->set_pixel(x, y, (x / 2) % 2 ? Color::white() : Color::black());
  // Point sampling keeps the stripe edges hard, so that an unblurred row spans nearly the full
  // range from black to white.
  stripes->filter_mode = FilterMode::Point;
  stripes->apply();
  auto wall = Material::create("Unlit/Texture");
  wall->set_main_texture(stripes);
  Camera* cam = add_camera({0, 0, -10});
  cam->depth_texture_mode = DepthTextureMode::Depth;
  // With no focus object the effect takes the camera's height less 0.25, here -0.25, and this wall
  // is centred there. The second wall, at height 4, is far outside the band.
  box(eng, {0, -0.25f, 5}, wall, Vec3(6, 0.8f, 0.1f));
  box(eng, {0, 4, 5}, wall, Vec3(6, 1, 0.1f));
  // 4.95 is the walls' front face: they are 0.1 thick and centred at 5.
  auto row_of = [&](float y) { return static_cast<int>(kHeight - 1 - cam->world_to_screen_point({0, y, 4.95f}).y); };
  // Taken before the effect is added. The two asserts on it make sure that the stripes are
  // resolved at all; otherwise a low spread later could pass for blur.
  const Image sharp = frame();
  const float band_before = spread_along(sharp, row_of(-0.25f), 60, 100);
  const float high_before = spread_along(sharp, row_of(4), 60, 100);
  ASSERT_GT(band_before, 0.8f);
  ASSERT_GT(high_before, 0.8f);
  auto* dof = cam->game_object().add_component<game::HeightDepthOfField>();
  dof->resolution = game::DofResolution::Medium;
  dof->maxBlurSpread = 6;  // the spread is in 1/512ths of the picture: wide for this small one
  const Image img = frame();
  EXPECT_GT(spread_along(img, row_of(-0.25f), 60, 100), 0.8f);
  EXPECT_LT(spread_along(img, row_of(4), 60, 100), 0.4f);
}

TEST_F(OffscreenTest, TheChainBringsTheCameraPictureToTheScreenWithItsGlow) {
  // Pure red, so that a mix-up of channels or a washed-out copy would show in green.
  box(eng, {0, 0, 5}, flat(Color(1, 0, 0)), Vec3(3));
  eng.build([&] {
    Camera* cam = add_camera({0, 0, -5});
    auto* fx = cam->game_object().add_component<game::IOSPostEffects>();
    fx->cameraBlitMat = Material::create("Hidden/IOSPostEffects");
    GameObject* ui = eng.create_object("Final Camera");
    auto* c = ui->add_component<Camera>();
    // The second camera comes after the first, leaves the colour alone and, with an empty culling
    // mask, draws no objects. Red in the middle therefore tests the way through the chain and its
    // final blit.
    c->depth = 1;
    c->clear_flags = CameraClearFlags::Depth;
    c->culling_mask = 0;
    ui->add_component<game::IOSPostEffectsFinalBlit>();
  });
  frame();
  const Image img = frame();
  const Color c = at(img, kWidth / 2, kHeight / 2);
  EXPECT_GT(c.r, 0.9f);
  EXPECT_LT(c.g, 0.1f);
  EXPECT_TRUE(near_color(at(img, 2, 2), Color::black(), 0.05f));
}

// The copy for a chain without a blurred picture skips reading the black one: the screen must
// come out exactly as the full copy's, rows mixed toward black by the depth of field included.
TEST_F(OffscreenTest, TheCopyWithoutABlurredPictureMatchesTheFullCopyPixelForPixel) {
  // Random texels make neighbouring pixels differ, so an offset or a wrong weight in one of the
  // two copies would not go unseen as it might on a flat picture.
  auto picture = std::make_shared<Texture2D>(64, 32);
  auto glow = std::make_shared<Texture2D>(8, 4);
  engine::random::seed(11);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x)
      picture->set_pixel(x, y, Color(engine::random::value(), engine::random::value(), engine::random::value(), 1));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) glow->set_pixel(x, y, Color(engine::random::value(), 0.5f, 0.25f, 1));
  picture->apply();
  glow->apply();
  auto mat = Material::create("Hidden/IOSPostEffects");
  ASSERT_TRUE(mat);
  mat->set_texture("_BlurTexD", glow);
  Shader::set_global_float("_BloomStrength", 0.45f);
  auto out = std::make_shared<RenderTexture>(kWidth, kHeight, 0, RenderTextureFormat::ARGB32);
  // Both passes get the same source, material and globals, and only the pass number differs. They
  // share one target, so the pixels are read back before the next draw overwrites them.
  auto draw = [&](int pass) {
    Graphics::blit(picture.get(), out.get(), mat.get(), pass);
    Image img;
    EXPECT_TRUE(device->read_pixels(out.get(), img));
    return img;
  };
  // Nine combinations, with zero for either value among them.
  for (float focus : {0.0f, 3.0f, 40.0f})
    for (float aperture : {0.0f, 1.0f, 2.5f}) {
      SCOPED_TRACE("focus " + std::to_string(focus) + ", aperture " + std::to_string(aperture));
      Shader::set_global_float("_DepthFar", focus);
      Shader::set_global_float("_DOFApature", aperture);
      const Image full = draw(3), cheap = draw(5);
      // Sizes first, then an exact comparison of the bytes with no tolerance: the cheaper pass has
      // to round as the full one does.
      ASSERT_EQ(full.rgba.size(), cheap.rgba.size());
      EXPECT_TRUE(full.rgba == cheap.rgba);
    }
  // The top row is mixed toward black at a wide aperture: the case above is not trivially equal.
  Shader::set_global_float("_DOFApature", 0.0f);
  const Image sharp = draw(5);
  // Only the aperture changes between the two pictures; the focus is still 40 from the last round
  // of the loops.
  Shader::set_global_float("_DOFApature", 2.5f);
  const Image mixed = draw(5);
  // Both sides read the same pixel, so its random colour cancels out: its three channels together
  // must fall below half of their sharp value.
  EXPECT_LT(at(mixed, kWidth / 2, 0).r + at(mixed, kWidth / 2, 0).g + at(mixed, kWidth / 2, 0).b,
            0.5f * (at(sharp, kWidth / 2, 0).r + at(sharp, kWidth / 2, 0).g + at(sharp, kWidth / 2, 0).b));
}

TEST_F(OffscreenTest, SceneShadersOfTheEffectsDrawTheirColours) {
  // One float is set on a fresh material, and the middle pixel must then show the wanted colour
  // within tol.
  struct Case {
    const char* shader;
    const char* name;
    float value;
    Color want;
    float tol;
  };
  // Ambient 0.2 and no lights: a lit white surface shows 0.2.
  const Case cases[] = {
      {"FX/SelfIllumBlink", "_SelfIllumStrength", 0, Color(0.2f, 0.2f, 0.2f), 0.02f},
      {"FX/SelfIllumBlink", "_SelfIllumStrength", 1, Color(1, 1, 1), 0.02f},
      {"FX/Scroll", "_EnvTimer", 0.5f, Color(0.2f, 0.2f, 0.2f), 0.02f},
      {"FX/GlowTint", "_Unused", 0, Color(1, 1, 1), 0.03f},  // the grey tint shows the picture as it is
      {"FX/ReflectiveSpecular", "_Reflection", 0, Color(0.2f, 0.2f, 0.2f), 0.03f},
  };
  // The pointer is not needed, but without a camera nothing would be drawn.
  Camera* cam = add_camera({0, 0, -5});
  (void)cam;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shader) + " " + c.name);
    auto m = Material::create(c.shader);
    ASSERT_TRUE(m);
    m->set_float(c.name, c.value);
    GameObject* g = box(eng, {0, 0, 0}, m, Vec3(2));
    EXPECT_TRUE(near_color(at(frame(), kWidth / 2, kHeight / 2), c.want, c.tol));
    // The next case puts its box in the same place, so this one has to go first.
    eng.destroy_immediate(g);
  }
  // A world-space highlight toward the viewer brightens the paint.
  Shader::set_global_vector("SPEC_LIGHT_DIR_0", Vec4(0, 0, 1, 0));
  Shader::set_global_vector("SPEC_LIGHT_COLOR_0", Vec4(1, 1, 1, 1));
  auto paint = Material::create("FX/ReflectiveSpecular");
  paint->set_float("_Reflection", 0);
  box(eng, {0, 0, 0}, paint, Vec3(2));
  // The table above showed the same paint at 0.2 without a highlight, so a value over 0.6 has to
  // come from the light set here.
  EXPECT_GT(at(frame(), kWidth / 2, kHeight / 2).r, 0.6f);
  // Shader globals belong to no scene and outlive this test. Left set, they would light the paint
  // in tests that run after it.
  Shader::set_global_vector("SPEC_LIGHT_DIR_0", Vec4(0));
  Shader::set_global_vector("SPEC_LIGHT_COLOR_0", Vec4(0));
}

TEST_F(OffscreenTest, AShaderTheDeviceCannotRunIsRefusedAndItsEffectSwitchesOff) {
  // Parsing accepts this text, as the assert below confirms; the undeclared name in the vertex
  // stage comes to light only when the device compiles it.
  auto broken = Shader::parse(
      "#shader \"Test/Broken effect\"\n#pass\n#vertex\nvoid main() { nope; }\n#fragment\nvoid main() {}\n");
  ASSERT_TRUE(broken);
  // Capturing has to start before the call whose message is checked.
  log::Capture log;
  EXPECT_EQ(game::PostEffects::CheckShaderAndCreateMaterial(broken, nullptr), nullptr);
  EXPECT_TRUE(log.contains("The shader Test/Broken effect is not supported"));
  Camera* cam = add_camera();
  cam->depth_texture_mode = DepthTextureMode::Depth;
  box(eng, {0, 0, 5}, flat(Color(0, 1, 0)), Vec3(3));
  auto* dof = cam->game_object().add_component<game::HeightDepthOfField>();
  // Set before the first frame, so the effect meets the broken shader when it first checks its
  // support. It switches itself off, and that same frame must still show the green box.
  dof->dofShader = broken;
  const Image img = frame();
  EXPECT_FALSE(dof->enabled());
  EXPECT_TRUE(near_color(at(img, kWidth / 2, kHeight / 2), Color(0, 1, 0)));
}

}  // namespace
