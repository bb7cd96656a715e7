// Whole frames drawn through OpenGL on Mesa's software rasterizer, checked by pixel probes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>

#include <epoxy/gl.h>

#include "engine/render/draw2d.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/light.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "gl_fixture.hpp"

namespace {

using namespace engine;
using render_test::near_color;
using render_test::OffscreenTest;

MaterialPtr unlit(Color c) {
  auto m = Material::create("Unlit/Internal-Color");
  m->set_color(c);
  return m;
}

GameObject* box(Engine& eng, Vec3 pos, MaterialPtr m, Vec3 scale = Vec3(1)) {
  GameObject* g = create_primitive(eng, PrimitiveType::Cube);
  g->transform().set_position(pos);
  g->transform().set_local_scale(scale);
  g->get_component<MeshRenderer>()->set_shared_material(std::move(m));
  return g;
}

// A full-target pass that inverts its _MainTex: one the device may hold back.
MaterialPtr invert_material() {
  const char* kInvert = R"(#shader "Test/Invert"
#property _MainTex texture white
#pass
#ztest always
#zwrite off
#cull off
#vertex
out vec2 v_uv;
void main() { v_uv = db_UV; gl_Position = db_MatrixVP * vec4(db_Vertex, 1.0); }
#fragment
uniform sampler2D _MainTex;
in vec2 v_uv;
void main() { db_FragColor = vec4(1.0 - texture(_MainTex, v_uv).rgb, 1.0); }
)";
  std::string error;
  if (!ShaderLibrary::instance().add_source(kInvert, &error)) ADD_FAILURE() << error;
  return Material::create("Test/Invert");
}

// The screen read back through the device: its colours at the left and right edges, halfway up.
void expect_screen_sides(GlDevice& device, Color left, Color right) {
  Image img;
  ASSERT_TRUE(device.read_pixels(nullptr, img));
  EXPECT_TRUE(near_color(img.at(5, img.height / 2), left));
  EXPECT_TRUE(near_color(img.at(img.width - 5, img.height / 2), right));
}

// A pixel of the default framebuffer read straight from GL, past the device (after a frame's end).
std::array<int, 3> gl_screen_pixel() {
  std::uint8_t px[4] = {};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  return {px[0], px[1], px[2]};
}

// Where a world point lands, in the image's top-down pixels.
std::pair<int, int> pixel_of(const Camera& cam, Vec3 world) {
  const Vec3 s = cam.world_to_screen_point(world);
  return {static_cast<int>(s.x), static_cast<int>(Screen::height() - 1 - s.y)};
}

TEST_F(OffscreenTest, BoxColourAppearsInTheMiddleAndBackgroundAround) {
  add_camera({0, 0, -5}, Color(0, 0, 1));
  box(eng, {0, 0, 0}, unlit(Color(1, 0, 0)));
  const Image img = frame();
  EXPECT_TRUE(near_color(at(img, kWidth / 2, kHeight / 2), Color(1, 0, 0)));
  EXPECT_TRUE(near_color(at(img, 2, 2), Color(0, 0, 1)));
}

TEST_F(OffscreenTest, PlusXIsOnTheRightAndPlusYAtTheTop) {
  add_camera({0, 0, -10});
  box(eng, {3, 0, 0}, unlit(Color(1, 0, 0)));
  box(eng, {0, 3, 0}, unlit(Color(0, 1, 0)));
  const Image img = frame();
  // The picture's right half has the red box, its top half the green one.
  bool red_right = false, green_top = false;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Color c = at(img, x, y);
      if (c.r > 0.9f && x > kWidth / 2) red_right = true;
      if (c.g > 0.9f && y < kHeight / 2) green_top = true;
      if (c.r > 0.9f) {
        EXPECT_GT(x, kWidth / 2);
      }
      if (c.g > 0.9f) {
        EXPECT_LT(y, kHeight / 2);
      }
    }
  EXPECT_TRUE(red_right);
  EXPECT_TRUE(green_top);
}

TEST_F(OffscreenTest, TruckColourShowsOnItsBodyAndTheTyresAreDark) {
  Camera* cam = add_camera({6, 3, -8}, Color(0.6f, 0.75f, 0.9f));
  cam->transform().look_at({0, 1, 0});
  RenderSettings::set_ambient_light(Color(0.4f, 0.4f, 0.4f));
  GameObject* sun = eng.create_object("sun");
  sun->transform().set_euler_angles({50, -30, 0});
  sun->add_component<Light>();
  // A truck-like body: a red box on four dark wheels.
  GameObject* truck = eng.create_object("truck");
  auto paint = std::make_shared<Material>();
  paint->set_color(Color(0.85f, 0.1f, 0.08f));
  GameObject* body = box(eng, {0, 1.5f, 0}, paint, {2, 1, 4});
  body->transform().set_parent(&truck->transform());
  auto rubber = std::make_shared<Material>();
  rubber->set_color(Color(0.08f, 0.08f, 0.08f));
  for (float x : {-1.2f, 1.2f})
    for (float z : {-1.4f, 1.4f}) {
      GameObject* w = create_primitive(eng, PrimitiveType::Cylinder);
      w->transform().set_position({x, 0.6f, z});
      w->transform().set_euler_angles({0, 0, 90});
      w->transform().set_local_scale({1.2f, 0.25f, 1.2f});
      w->get_component<MeshRenderer>()->set_shared_material(rubber);
      w->transform().set_parent(&truck->transform());
    }
  const Image img = frame();
  const auto [bx, by] = pixel_of(*cam, {0, 1.5f, -2.0f});  // the body's rear face
  const Color b = at(img, bx, by);
  EXPECT_GT(b.r, 0.3f);
  EXPECT_GT(b.r, 3 * b.g);
  EXPECT_GT(b.r, 3 * b.b);
  const auto [wx, wy] = pixel_of(*cam, {1.35f, 0.6f, -1.4f});  // the right rear tyre's face
  const Color w = at(img, wx, wy);
  EXPECT_LT(w.r + w.g + w.b, 0.6f);
  EXPECT_TRUE(near_color(at(img, 1, 1), Color(0.6f, 0.75f, 0.9f)));
}

TEST_F(OffscreenTest, FogTurnsTheFarColourTowardTheFogColour) {
  Camera* cam = add_camera({0, 0, 0}, Color::black());
  cam->far_clip_plane = 500;
  GameObject* near_box = box(eng, {-1.5f, 0, 5}, unlit(Color::white()), Vec3(1));
  GameObject* far_box = box(eng, {30, 0, 100}, unlit(Color::white()), Vec3(20));
  auto probe = [&](GameObject* g) {
    const Image img = frame();
    const auto [x, y] = pixel_of(*cam, g->transform().position() - Vec3(0, 0, g->transform().local_scale().z * 0.5f));
    return at(img, x, y);
  };
  EXPECT_TRUE(near_color(probe(far_box), Color::white()));  // no fog yet
  RenderSettings::set_fog(true);
  RenderSettings::set_fog_mode(FogMode::Linear);
  RenderSettings::set_fog_start_distance(10);
  RenderSettings::set_fog_end_distance(60);
  RenderSettings::set_fog_color(Color(0.2f, 0.4f, 0.8f));
  EXPECT_TRUE(near_color(probe(far_box), Color(0.2f, 0.4f, 0.8f)));
  EXPECT_TRUE(near_color(probe(near_box), Color::white()));
  RenderSettings::set_fog_mode(FogMode::ExponentialSquared);
  RenderSettings::set_fog_density(0.01f);  // at about 90 m: 1 - exp(-0.81) = 0.56 fog
  const Color mid = probe(far_box);
  EXPECT_LT(mid.r, 0.75f);
  EXPECT_GT(mid.r, 0.4f);
  EXPECT_GT(mid.b, mid.r);
}

TEST_F(OffscreenTest, LitSurfacesFollowTheLightAndTheAmbient) {
  Camera* cam = add_camera({0, 5, -5});
  cam->transform().look_at({0, 0, 0});
  GameObject* floor = create_primitive(eng, PrimitiveType::Plane);
  floor->get_component<MeshRenderer>()->shared_material()->set_color(Color::white());
  RenderSettings::set_ambient_light(Color(0.1f, 0.1f, 0.1f));
  const auto [x, y] = pixel_of(*cam, {0, 0, 0});
  EXPECT_TRUE(near_color(at(frame(), x, y), Color(0.1f, 0.1f, 0.1f)));
  GameObject* sun = eng.create_object("sun");
  Light* light = sun->add_component<Light>();
  sun->transform().set_euler_angles({90, 0, 0});  // shining straight down
  light->color = Color(1, 0.5f, 0.25f);
  EXPECT_TRUE(near_color(at(frame(), x, y), Color(1.0f, 0.6f, 0.35f)));
  sun->transform().set_euler_angles({30, 0, 0});  // a low sun: cos 60 of the light
  EXPECT_TRUE(near_color(at(frame(), x, y), Color(0.6f, 0.35f, 0.225f)));
  light->set_enabled(false);
  GameObject* lamp = eng.create_object("lamp");
  lamp->transform().set_position({0, 1, 0});
  Light* point = lamp->add_component<Light>();
  point->type = LightType::Point;
  point->range = 2;  // (1 - 1/2)^2 = 0.25 at the floor below it
  EXPECT_TRUE(near_color(at(frame(), x, y), Color(0.35f, 0.35f, 0.35f)));
}

// Turns the picture into its negative through pass 1 of a material (pass 0 would leave it).
struct Negative : ImageEffect {
  MaterialPtr material;
  void on_render_image(RenderTexture& src, RenderTexture& dst) override {
    Graphics::blit(&src, &dst, material.get(), 1);
  }
};

TEST_F(OffscreenTest, ImageEffectsReworkThePictureThroughANumberedPass) {
  const char* kNegative = R"(#shader "Test/Negative"
#property _MainTex texture white
#common
uniform sampler2D _MainTex;
#pass
#vertex
out vec2 v_uv;
void main() { v_uv = db_UV; gl_Position = db_MatrixVP * vec4(db_Vertex, 1.0); }
#fragment
in vec2 v_uv;
void main() { db_FragColor = texture(_MainTex, v_uv); }
#pass
#vertex
out vec2 v_uv;
void main() { v_uv = db_UV; gl_Position = db_MatrixVP * vec4(db_Vertex, 1.0); }
#fragment
in vec2 v_uv;
void main() { db_FragColor = vec4(1.0 - texture(_MainTex, v_uv).rgb, 1.0); }
)";
  std::string error;
  ASSERT_TRUE(ShaderLibrary::instance().add_source(kNegative, &error)) << error;
  Camera* cam = add_camera({0, 0, -5}, Color(0, 0, 1));
  box(eng, {0, 0, 0}, unlit(Color(1, 0, 0)));
  auto* fx = cam->game_object().add_component<Negative>();
  fx->material = Material::create("Test/Negative");
  ASSERT_TRUE(fx->material->shader()->is_supported());
  Image img = frame();
  EXPECT_TRUE(near_color(at(img, kWidth / 2, kHeight / 2), Color(0, 1, 1)));
  EXPECT_TRUE(near_color(at(img, 2, 2), Color(1, 1, 0)));
  fx->set_enabled(false);
  img = frame();
  EXPECT_TRUE(near_color(at(img, kWidth / 2, kHeight / 2), Color(1, 0, 0)));
}

// An effect's last pass copied straight to the screen is drawn there by the pass itself, and
// owed to its own texture until that picture can be seen: read back, copied on, after the pass's
// source is drawn over, or in a later frame. Each way the texture holds the pass's picture.
TEST_F(OffscreenTest, APassCopiedToTheScreenStillFillsItsOwnTexture) {
  auto invert = invert_material();
  ASSERT_TRUE(invert);
  enum class After { ReadBack, CopyOn, SourceDrawnOver, NextFrame };
  for (After after : {After::ReadBack, After::CopyOn, After::SourceDrawnOver, After::NextFrame}) {
    SCOPED_TRACE(static_cast<int>(after));
    RenderTexture source(kWidth, kHeight, 0), picture(kWidth, kHeight, 0), other(kWidth, kHeight, 0);
    device->begin_frame(kWidth, kHeight);
    device->set_target(&source);
    device->clear(true, false, Color(1, 0, 0));
    device->blit(&source, &picture, invert.get(), 0);
    device->set_target(nullptr);
    device->blit(&picture, nullptr, nullptr, 0);
    Image img;
    ASSERT_TRUE(device->read_pixels(nullptr, img));
    EXPECT_TRUE(near_color(at(img, 10, 10), Color(0, 1, 1)));  // the screen shows the pass's picture
    const RenderTexture* shown = &picture;
    switch (after) {
      case After::ReadBack:
        break;
      case After::CopyOn:
        device->blit(&picture, &other, nullptr, 0);
        shown = &other;
        break;
      case After::SourceDrawnOver:
        device->set_target(&source);
        device->clear(true, false, Color(0, 1, 0));
        break;
      case After::NextFrame:
        device->end_frame();
        device->begin_frame(kWidth, kHeight);
        break;
    }
    ASSERT_TRUE(device->read_pixels(shown, img));
    EXPECT_TRUE(near_color(at(img, 10, 10), Color(0, 1, 1)));
    EXPECT_TRUE(near_color(at(img, kWidth - 3, kHeight - 3), Color(0, 1, 1)));
    device->end_frame();
  }
}

// A pass into the screen is held back until the screen is next touched: whatever comes after
// it (a clear of part or all of the screen, a drawing over its source, 2D quads, a read-back,
// the frame's end) finds it drawn, from its source as it was, and never lands beneath it; a
// held clear from before it stays beneath it.
TEST_F(OffscreenTest, APassIntoTheScreenLandsBeforeWhatFollowsIt) {
  auto invert = invert_material();
  ASSERT_TRUE(invert);
  const Color cyan(0, 1, 1), blue(0, 0, 1), yellow(1, 1, 0), gray(0.5f, 0.5f, 0.5f);
  RenderTexture source(kWidth, kHeight, 0);
  struct Case {
    const char* what;
    bool left_half_only;  // the pass drawn into the left half, over a held whole clear of gray
    std::function<void()> then;
    Color left, right;
  };
  const Case cases[] = {
      {"read back", false, [] {}, cyan, cyan},
      {"a clear of the right half", false,
       [&] {
         device->set_viewport(kWidth / 2, 0, kWidth / 2, kHeight);
         device->clear(true, true, blue);
       },
       cyan, blue},
      {"a whole clear", false, [&] { device->clear(true, true, blue); }, blue, blue},
      {"its source drawn over", false,
       [&] {
         device->set_target(&source);
         device->clear(true, false, Color(0, 0, 0));
         device->set_target(nullptr);
       },
       cyan, cyan},
      {"2D quads over the left half", false,
       [&] {
         Draw2DList l;
         l.rect({0, 0, static_cast<float>(kWidth / 2), static_cast<float>(kHeight)}, yellow);
         device->draw_2d(l, kWidth, kHeight);
       },
       yellow, cyan},
      {"a held clear before it", true, [] {}, cyan, gray},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    device->begin_frame(kWidth, kHeight);
    device->set_target(&source);
    device->clear(true, false, Color(1, 0, 0));
    device->set_target(nullptr);
    if (c.left_half_only) {
      device->clear(true, true, gray);
      device->set_viewport(0, 0, kWidth / 2, kHeight);
    }
    device->blit(&source, nullptr, invert.get(), 0);
    device->set_viewport(0, 0, kWidth, kHeight);
    c.then();
    expect_screen_sides(*device, c.left, c.right);
    device->end_frame();
  }
  // Given at the frame's very end, it is on the screen once the frame is ended, read from GL.
  device->begin_frame(kWidth, kHeight);
  device->set_target(&source);
  device->clear(true, false, Color(1, 0, 0));
  device->set_target(nullptr);
  device->blit(&source, nullptr, invert.get(), 0);
  device->end_frame();
  EXPECT_EQ(gl_screen_pixel(), (std::array<int, 3>{0, 255, 255}));
}

TEST_F(OffscreenTest, TheCameraDepthTextureHoldsTheSceneDepth) {
  const char* kShowDepth = R"(#shader "Test/Show Depth"
#pass
#vertex
out vec2 v_uv;
void main() { v_uv = db_UV; gl_Position = db_MatrixVP * vec4(db_Vertex, 1.0); }
#fragment
uniform sampler2D _CameraDepthTexture;
in vec2 v_uv;
void main() { db_FragColor = vec4(vec3(texture(_CameraDepthTexture, v_uv).r), 1.0); }
)";
  ASSERT_TRUE(ShaderLibrary::instance().add_source(kShowDepth));
  Camera* cam = add_camera({0, 0, -5});
  cam->depth_texture_mode = DepthTextureMode::Depth;
  cam->far_clip_plane = 50;
  box(eng, {0, 0, 0}, unlit(Color(1, 0, 0)));
  struct ShowDepth : ImageEffect {
    MaterialPtr material;
    void on_render_image(RenderTexture& src, RenderTexture& dst) override {
      Graphics::blit(&src, &dst, material.get(), 0);
    }
  };
  cam->game_object().add_component<ShowDepth>()->material = Material::create("Test/Show Depth");
  const Image img = frame();
  const float centre = at(img, kWidth / 2, kHeight / 2).r, edge = at(img, 2, 2).r;
  EXPECT_NEAR(edge, 1.0f, 0.01f);  // nothing drawn: the far plane
  EXPECT_LT(centre, 0.99f);
  EXPECT_GT(centre, 0.0f);
}

TEST_F(OffscreenTest, CameraIntoARenderTextureAndAViewportOfTheScreen) {
  auto rt = std::make_shared<RenderTexture>(64, 32);
  rt->name = "mirror";
  Camera* into = add_camera({0, 0, -5}, Color(0, 1, 0));
  into->target_texture = rt;
  Camera* left = add_camera({0, 0, -5}, Color(1, 1, 0));
  left->rect = {0, 0, 0.5f, 1};
  left->depth = 1;
  const Image screen = frame();
  EXPECT_TRUE(near_color(at(screen, 5, kHeight / 2), Color(1, 1, 0)));
  EXPECT_TRUE(near_color(at(screen, kWidth - 5, kHeight / 2), Color::black()));  // the frame's own clear
  Image mirror;
  ASSERT_TRUE(device->read_pixels(rt.get(), mirror));
  EXPECT_EQ(mirror.width, 64);
  EXPECT_TRUE(near_color(mirror.at(32, 16), Color(0, 1, 0)));
}

// The device holds a clear of the whole screen back while textures are drawn: whatever comes to
// the screen next (a partial clear, a copy, a read-back, the frame's end) must find it done, and
// never have it land on top.
TEST_F(OffscreenTest, AHeldBackScreenClearIsDoneBeforeTheScreenIsNextTouched) {
  const Color red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1);
  auto rt = std::make_shared<RenderTexture>(kWidth, kHeight);
  struct Case {
    const char* what;
    std::function<void()> then;
    Color left, right;
  };
  const Case cases[] = {
      {"a texture drawn, then read back", [] {}, red, red},
      {"a later whole clear replaces it", [&] { device->clear(true, true, blue); }, blue, blue},
      {"a depth-only whole clear keeps its colour", [&] { device->clear(false, true, blue); }, red, red},
      {"a clear of the left half lands on it",
       [&] {
         device->set_viewport(0, 0, kWidth / 2, kHeight);
         device->clear(true, true, blue);
       },
       blue, red},
      {"a copy of the texture lands on it", [&] { device->blit(rt.get(), nullptr, nullptr, 0); }, green, green},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    device->begin_frame(kWidth, kHeight);
    device->set_target(nullptr);
    device->clear(true, true, red);
    device->set_target(rt.get());
    device->clear(true, true, green);
    device->set_target(nullptr);
    c.then();
    expect_screen_sides(*device, c.left, c.right);
    device->end_frame();
  }
  // A frame of nothing but the clear still shows it once ended, read straight from GL.
  device->begin_frame(kWidth, kHeight);
  device->clear(true, true, blue);
  device->set_target(rt.get());
  device->end_frame();
  const auto px = gl_screen_pixel();
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(px[2], 255);
}

// A camera with an image effect in the right half of the screen: its picture is copied into that
// half only (the plain copy is a framebuffer blit there), texel for texel, and the left half keeps
// the other camera's picture.
TEST_F(OffscreenTest, AnEffectCameraInAViewportCopiesItsPictureIntoThatViewportOnly) {
  struct PlainCopy : ImageEffect {
    void on_render_image(RenderTexture& src, RenderTexture& dst) override { Graphics::blit(&src, &dst); }
  };
  Camera* left = add_camera({0, 0, -5}, Color(1, 0, 0));
  left->rect = {0, 0, 0.5f, 1};
  Camera* right = add_camera({0, 0, -5}, Color(0, 0, 1));
  right->rect = {0.5f, 0, 0.5f, 1};
  right->depth = 1;
  right->game_object().add_component<PlainCopy>();
  // A white column in the middle of the right view shows the copy is not shifted.
  box(eng, {0, 0, 0}, unlit(Color::white()), Vec3(0.3f, 10, 0.3f))->layer = 5;
  left->culling_mask = ~(1u << 5);
  const Image img = frame();
  EXPECT_TRUE(near_color(at(img, 5, kHeight / 2), Color(1, 0, 0)));
  EXPECT_TRUE(near_color(at(img, kWidth / 2 - 1, kHeight / 2), Color(1, 0, 0)));
  EXPECT_TRUE(near_color(at(img, kWidth / 2 + 2, 5), Color(0, 0, 1)));
  EXPECT_TRUE(near_color(at(img, kWidth - 2, kHeight / 2 + 30), Color(0, 0, 1)));
  EXPECT_TRUE(near_color(at(img, kWidth * 3 / 4, kHeight / 2), Color::white()));  // the column, mid right half
}

TEST_F(OffscreenTest, GuiQuadsLandInTopLeftPixelsOverTheScene) {
  add_camera({0, 0, -5}, Color(0, 0, 1));
  box(eng, {0, 0, 0}, unlit(Color(1, 0, 0)), Vec3(4));  // fills the view
  struct Gui : Behaviour {
    Texture2D mask{8, 8, TextureFormat::Alpha8, Color(0, 0, 0, 1)};
    void on_gui() override {
      Draw2DList& l = Draw2DList::gui();
      l.rect({0, 0, 20, 10}, Color(0, 1, 0));
      l.image(mask, {140, 100, 20, 20}, Color(1, 1, 0));
      l.push_clip({60, 60, 10, 10});
      l.rect({0, 0, 160, 120}, Color(1, 1, 1, 0.5f));
      l.pop_clip();
    }
  };
  eng.create_object("gui")->add_component<Gui>();
  const Image img = frame();
  EXPECT_TRUE(near_color(at(img, 5, 5), Color(0, 1, 0)));
  EXPECT_TRUE(near_color(at(img, 30, 15), Color(1, 0, 0)));        // beside the bar: the scene
  EXPECT_TRUE(near_color(at(img, 150, 110), Color(1, 1, 0)));      // an Alpha8 texture as white x colour
  EXPECT_TRUE(near_color(at(img, 65, 65), Color(1, 0.5f, 0.5f)));  // half white over red, clipped
  EXPECT_TRUE(near_color(at(img, 75, 65), Color(1, 0, 0)));
}

// Discs, solid rects and textures in turn, each drawn by its own fill's pass: every quad still
// lands over the ones before it, and each fill keeps its look (a disc's corners stay clear).
TEST_F(OffscreenTest, GuiFillsInTurnKeepTheirOrderAndTheirLook) {
  add_camera({0, 0, -5}, Color(0, 0, 1));
  box(eng, {0, 0, 0}, unlit(Color(1, 0, 0)), Vec3(4));  // fills the view
  struct Gui : Behaviour {
    Texture2D mask{8, 8, TextureFormat::Alpha8, Color(0, 0, 0, 1)};
    void on_gui() override {
      Draw2DList& l = Draw2DList::gui();
      l.circle({40, 40}, 20, Color(0, 1, 0));           // green disc
      l.rect({40, 20, 40, 40}, Color(1, 1, 1));         // white over its right half
      l.circle({60, 40}, 5, Color(0, 0, 0));            // a black dot on the white
      l.image(mask, {70, 30, 20, 20}, Color(0, 1, 1));  // cyan over the white's right edge
      l.rect({100, 80, 20, 20}, Color(1, 1, 0));        // yellow, then a disc over it
      l.circle({110, 90}, 6, Color(0, 1, 0));
    }
  };
  eng.create_object("gui")->add_component<Gui>();
  const Image img = frame();
  struct Probe {
    int x, y;
    Color c;
  };
  for (const Probe& p : {Probe{30, 40, Color(0, 1, 0)}, Probe{50, 30, Color(1, 1, 1)}, Probe{60, 40, Color(0, 0, 0)},
                         Probe{75, 35, Color(0, 1, 1)}, Probe{85, 45, Color(0, 1, 1)}, Probe{22, 22, Color(1, 0, 0)},
                         Probe{110, 90, Color(0, 1, 0)}, Probe{102, 82, Color(1, 1, 0)}}) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    EXPECT_TRUE(near_color(at(img, p.x, p.y), p.c));
  }
}

// Batches of solid quads or of one texture's quads are drawn by passes of their own fill: the
// same quads with discs among them (far from them, one clipped away) split into more batches and
// must give the same picture to the bit, and the blended colours are the expected ones.
TEST_F(OffscreenTest, GuiBatchesOfOneFillDrawAsTheGenericPassDoes) {
  add_camera({0, 0, -5}, Color(0.2f, 0.3f, 0.4f));
  struct Gui : Behaviour {
    Texture2D tex{4, 4};
    bool with_discs = false;
    void on_gui() override {
      Draw2DList& l = Draw2DList::gui();
      l.rect({3.5f, 4.25f, 40, 30}, Color(0.9f, 0.5f, 0.1f, 0.55f));
      l.rect({20, 20, 50, 20}, Color(0.1f, 0.8f, 0.3f, 0.85f));
      if (with_discs) l.circle({150, 110}, 4, Color(1, 1, 1, 1));
      l.push_clip({60, 50, 30, 30});
      l.rect({50, 40, 60, 60}, Color(1, 1, 1, 0.5f));
      if (with_discs) l.circle({5, 115}, 3, Color(1, 1, 1, 1));  // clipped away: joins the batch only
      l.pop_clip();
      l.image(tex, {100.3f, 10.6f, 37, 23}, Color(1, 0.8f, 0.6f, 0.9f));
    }
  };
  Gui* gui = eng.create_object("gui")->add_component<Gui>();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) gui->tex.set_pixel(x, y, Color(x / 3.0f, y / 3.0f, 0.5f, 0.25f + 0.25f * (x % 3)));
  gui->tex.filter_mode = FilterMode::Point;
  gui->tex.apply();
  const Image own = frame();
  gui->with_discs = true;
  const Image generic = frame();
  int differ = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (x >= 140 && y >= 100) continue;  // the reference's disc
      const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
      for (int k = 0; k < 3; ++k) differ += own.rgba[i + k] != generic.rgba[i + k];
    }
  EXPECT_EQ(differ, 0);
  const Color bg(0.2f, 0.3f, 0.4f);
  EXPECT_TRUE(near_color(at(own, 10, 10), Color::lerp(bg, Color(0.9f, 0.5f, 0.1f), 0.55f), 0.01f));
  EXPECT_TRUE(near_color(at(own, 70, 60), Color::lerp(bg, Color::white(), 0.5f), 0.01f));
  EXPECT_TRUE(near_color(at(own, 55, 45), bg, 0.01f));  // outside the clip
  // The texture's bottom-left texel (v up) times the tint: (0, 0, 0.3) at alpha 0.225.
  EXPECT_TRUE(near_color(at(own, 101, 32), Color::lerp(bg, Color(0, 0, 0.3f), 0.225f), 0.01f));
}

TEST_F(OffscreenTest, ScreenCaptureWritesTheFinishedFrame) {
  add_camera({0, 0, -5}, Color(0, 0, 1));
  box(eng, {0, 0, 0}, unlit(Color(1, 0, 0)));
  const auto file = std::filesystem::temp_directory_path() / "dunebrawl_capture_test.png";
  std::filesystem::remove(file);
  ASSERT_TRUE(ScreenCapture::capture_screenshot(file));
  EXPECT_FALSE(std::filesystem::exists(file));  // written at the end of the frame
  frame();
  std::string error;
  auto tex = Texture2D::load_png(file, &error);
  ASSERT_TRUE(tex) << error;
  EXPECT_EQ(tex->width(), kWidth);
  EXPECT_TRUE(near_color(tex->get_pixel(kWidth / 2, kHeight / 2), Color(1, 0, 0)));
  EXPECT_TRUE(near_color(tex->get_pixel(1, 1), Color(0, 0, 1)));
  std::filesystem::remove(file);
}

TEST_F(OffscreenTest, ATextureFromAPngIsDrawnUpright) {
  Texture2D pic(2, 2, TextureFormat::RGBA32, Color::black());
  pic.set_pixel(0, 1, Color(1, 0, 0));  // top-left red
  pic.set_pixel(1, 0, Color(0, 0, 1));  // bottom-right blue
  const auto file = std::filesystem::temp_directory_path() / "dunebrawl_upright.png";
  ASSERT_TRUE(pic.save_png(file));
  std::shared_ptr<Texture2D> loaded = Texture2D::load_png(file);
  std::filesystem::remove(file);
  ASSERT_TRUE(loaded);
  loaded->filter_mode = FilterMode::Point;
  add_camera({0, 0, -1});
  GameObject* q = create_primitive(eng, PrimitiveType::Quad);
  q->transform().set_local_scale(Vec3(4));
  const char* kShow = R"(#shader "Test/Show"
#property _MainTex texture white
#pass
#vertex
out vec2 v_uv;
void main() { v_uv = db_UV; gl_Position = db_MatrixVP * db_ObjectToWorld * vec4(db_Vertex, 1.0); }
#fragment
uniform sampler2D _MainTex;
in vec2 v_uv;
void main() { db_FragColor = texture(_MainTex, v_uv); }
)";
  ASSERT_TRUE(ShaderLibrary::instance().add_source(kShow));
  auto m = Material::create("Test/Show");
  m->set_main_texture(loaded);
  q->get_component<MeshRenderer>()->set_shared_material(m);
  const Image img = frame();
  EXPECT_TRUE(near_color(at(img, kWidth / 2 - 10, kHeight / 2 - 10), Color(1, 0, 0)));
  EXPECT_TRUE(near_color(at(img, kWidth / 2 + 10, kHeight / 2 + 10), Color(0, 0, 1)));
}

TEST_F(OffscreenTest, AShaderThatCannotRunIsReportedAndDrawnMagenta) {
  const char* kBroken = R"(#shader "Test/Broken"
#pass
#vertex
void main() { gl_Position = undefined_thing; }
#fragment
void main() { db_FragColor = vec4(1.0); }
)";
  ASSERT_TRUE(ShaderLibrary::instance().add_source(kBroken));
  auto shader = Shader::find("Test/Broken");
  EXPECT_FALSE(shader->is_supported());
  EXPECT_NE(device->build_log(*shader, 0).find("vertex"), std::string::npos);
  EXPECT_TRUE(Shader::find("Standard")->is_supported());
  add_camera({0, 0, -5});
  box(eng, {0, 0, 0}, std::make_shared<Material>(shader));
  EXPECT_TRUE(near_color(at(frame(), kWidth / 2, kHeight / 2), Color(1, 0, 1)));
}

// A camera component that paints over the picture from its drawing callbacks: before the draw
// it turns the background red, after it a green square covers the middle.
struct Overpaint : Behaviour {
  std::shared_ptr<Texture2D> green = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32, Color(0, 1, 0));
  void on_pre_render() override { game_object().get_component<Camera>()->background_color = Color(1, 0, 0); }
  void on_post_render() override {
    auto m = Material::create("Hidden/Internal-Blit");
    m->set_texture("_MainTex", green);
    Graphics::draw_quads(
        nullptr, *m, 0,
        {{{0.4f, 0.4f, 0}, {0, 0}}, {{0.6f, 0.4f, 0}, {1, 0}}, {{0.6f, 0.6f, 0}, {1, 1}}, {{0.4f, 0.6f, 0}, {1, 1}}});
  }
};

TEST_F(OffscreenTest, ASwitchedOffCameraComponentLeavesThePictureAsWithoutIt) {
  struct Case {
    const char* what;
    bool enabled;
    Color corner, middle;
  };
  const Case cases[] = {{"on", true, Color(1, 0, 0), Color(0, 1, 0)}, {"off", false, Color(0, 0, 1), Color(0, 0, 1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    GlDevice d;
    RenderSystem rs(e, d);
    Screen::set_size(kWidth, kHeight);
    GameObject* g = e.create_object("cam");
    g->transform().set_position({0, 0, -5});
    auto* cam = g->add_component<Camera>();
    cam->clear_flags = CameraClearFlags::SolidColor;
    cam->background_color = Color(0, 0, 1);
    g->add_component<Overpaint>()->set_enabled(c.enabled);
    e.step(1.0f / 60.0f);
    Image img;
    ASSERT_TRUE(rs.read_screen(img));
    EXPECT_TRUE(near_color(at(img, 2, 2), c.corner));
    EXPECT_TRUE(near_color(at(img, kWidth / 2, kHeight / 2), c.middle));
  }
}

// The "can run" test of the shader files: every file of game/assets/shaders parses, and every
// pass of every shader the library knows compiles and links here.
TEST_F(OffscreenTest, EveryShaderFileCanRun) {
  ShaderLibrary& lib = ShaderLibrary::instance();
  const auto names = lib.names();
  ASSERT_NE(std::find(names.begin(), names.end(), "Diffuse"), names.end()) << "game/assets/shaders not found";
  for (const auto& e : lib.load_errors()) ADD_FAILURE() << e;
  for (const auto& n : names) {
    if (n.rfind("Test/", 0) == 0) continue;  // the other tests' own shaders, some broken on purpose
    auto s = Shader::find(n);
    for (int p = 0; p < s->pass_count(); ++p) EXPECT_EQ(device->build_log(*s, p), "") << n << " pass " << p;
  }
}

TEST_F(OffscreenTest, ParticlesAreDrawnFacingTheCamera) {
  add_camera({0, 0, -5});
  auto* e = eng.create_object("sparks")->add_component<ParticleEmitter>();
  e->emit = false;
  e->min_size = e->max_size = 1.5f;
  e->min_energy = e->max_energy = 10;
  e->do_animate_color = true;
  e->color_animation.fill(Color(1, 0.5f, 0, 1));
  e->emit_now(1);
  const Image img = frame();
  EXPECT_TRUE(near_color(at(img, kWidth / 2, kHeight / 2), Color(1, 0.5f, 0)));
  EXPECT_TRUE(near_color(at(img, 2, 2), Color::black()));
}

TEST_F(OffscreenTest, MeshEditsReachTheScreen) {
  add_camera({0, 0, -5}, Color::black());
  GameObject* g = box(eng, {0, 0, 0}, unlit(Color(1, 0, 0)), Vec3(0.5f));
  EXPECT_TRUE(near_color(at(frame(), kWidth / 2, kHeight / 2), Color(1, 0, 0)));
  Mesh* m = g->get_component<MeshFilter>()->mesh();
  auto v = m->vertices();
  for (Vec3& p : v) p.x += 2;  // moves every vertex to the right, off the centre
  m->set_vertices(v);
  m->recalculate_bounds();
  EXPECT_TRUE(near_color(at(frame(), kWidth / 2, kHeight / 2), Color::black()));
}

TEST_F(OffscreenTest, EachPassIsLinkedOnceOnItsFirstDraw) {
  add_camera({0, 0, -5});
  frame();
  const int before = device->programs_linked();
  const char* kTwoPasses = R"(#shader "Test/Two Passes"
#pass
#vertex
void main() { gl_Position = db_MatrixVP * db_ObjectToWorld * vec4(db_Vertex, 1.0); }
#fragment
void main() { db_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }
#pass
#blend additive
#vertex
void main() { gl_Position = db_MatrixVP * db_ObjectToWorld * vec4(db_Vertex, 1.0); }
#fragment
void main() { db_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }
)";
  ASSERT_TRUE(ShaderLibrary::instance().add_source(kTwoPasses));
  box(eng, {0, 0, 0}, Material::create("Test/Two Passes"));
  frame();
  EXPECT_EQ(device->programs_linked(), before + 2);
  frame();
  EXPECT_EQ(device->programs_linked(), before + 2) << "a warmed-up shader links nothing more";
}

}  // namespace
