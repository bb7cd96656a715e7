// The variants the GL device links lit and fogged passes in: what a frame's lighting fixes (its
// fog mode, whether every shading light is directional, the map's softness), that every file
// builds in each of them, and that a frame with a point light among directional ones is lit by
// the full path.
#include <gtest/gtest.h>

#include "engine/render/light.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "gl_fixture.hpp"

namespace {

using namespace engine;
using render_test::near_color;
using render_test::OffscreenTest;

LightData light_of(LightType type) {
  LightData l;
  l.type = type;
  return l;
}

TEST(ShaderVariant, FollowsTheFrameFogLightsAndShadowSoftness) {
  struct Case {
    const char* what;
    bool fog;
    FogMode mode;
    std::vector<LightType> lights;
    bool soft;
    int want_fog;
    bool want_directional_only;
  };
  const Case cases[] = {
      {"no fog, no lights", false, FogMode::Linear, {}, false, 0, true},
      {"linear fog, a sun", true, FogMode::Linear, {LightType::Directional}, true, 1, true},
      {"exponential fog, two suns",
       true,
       FogMode::Exponential,
       {LightType::Directional, LightType::Directional},
       false,
       2,
       true},
      {"squared fog, a sun and a lamp",
       true,
       FogMode::ExponentialSquared,
       {LightType::Directional, LightType::Point},
       false,
       3,
       false},
      {"a spot light alone", false, FogMode::Exponential, {LightType::Spot}, false, 0, false},
      // Only the first four reach the shaders: a fifth lamp changes nothing.
      {"four suns and a fifth lamp",
       false,
       FogMode::Linear,
       {LightType::Directional, LightType::Directional, LightType::Directional, LightType::Directional,
        LightType::Point},
       false,
       0,
       true},
  };
  for (const Case& c : cases) {
    SceneLighting l;
    l.fog = c.fog;
    l.fog_mode = c.mode;
    for (LightType t : c.lights) l.lights.push_back(light_of(t));
    l.shadow.soft = c.soft;
    const ShaderVariant v = GlDevice::scene_variant(l);
    EXPECT_EQ(v.fog_mode, c.want_fog) << c.what;
    EXPECT_EQ(v.directional_only, c.want_directional_only) << c.what;
    EXPECT_EQ(v.soft, c.soft) << c.what;
    EXPECT_FALSE(v.shadows) << c.what << ": each draw decides whether it reads the map";
    EXPECT_FALSE(v.generic()) << c.what;
  }
}

TEST(ShaderVariant, KeysTellEveryVariantApart) {
  std::vector<std::uint32_t> keys;
  for (bool shadows : {false, true})
    for (bool soft : {false, true})
      for (int fog = -1; fog <= 3; ++fog)
        for (bool dir : {false, true})
          for (bool white : {false, true}) keys.push_back(ShaderVariant{shadows, soft, fog, dir, white}.key());
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

using ShaderVariantOnGl = OffscreenTest;

TEST_F(ShaderVariantOnGl, EveryShaderFileBuildsInEveryVariant) {
  ShaderLibrary& lib = ShaderLibrary::instance();
  int lit_passes = 0;
  for (const auto& n : lib.names()) {
    if (n.rfind("Test/", 0) == 0) continue;  // the other tests' own shaders, some broken on purpose
    auto s = Shader::find(n);
    for (int p = 0; p < s->pass_count(); ++p) {
      if (!pass_has_variants(s->pass(p))) continue;
      ++lit_passes;
      for (int fog = 0; fog <= 3; ++fog)
        for (bool dir : {false, true})
          for (bool soft : {false, true})
            for (bool white : {false, true}) {
              if (white && !s->pass(p).white_main_tex_variant) continue;
              EXPECT_EQ(device->build_log(*s, p, ShaderVariant{false, soft, fog, dir, white}), "")
                  << n << " pass " << p << " fog " << fog << (dir ? " directional only" : "") << (soft ? " soft" : "")
                  << (white ? " white _MainTex" : "");
            }
    }
  }
  EXPECT_GT(lit_passes, 5) << "game/assets/shaders not found";
}

TEST_F(ShaderVariantOnGl, ALampBesideTheSunIsLitAsALamp) {
  Camera* cam = add_camera({0, 5, -5});
  cam->transform().look_at({0, 0, 0});
  GameObject* floor = create_primitive(eng, PrimitiveType::Plane);
  floor->get_component<MeshRenderer>()->shared_material()->set_color(Color::white());
  RenderSettings::set_ambient_light(Color(0.1f, 0.1f, 0.1f));
  GameObject* sun = eng.create_object("sun");
  sun->transform().set_euler_angles({90, 0, 0});  // straight down
  sun->add_component<Light>()->color = Color(0.5f, 0.5f, 0.5f);
  const Vec3 p = cam->world_to_screen_point({0, 0, 0});
  const int x = static_cast<int>(p.x), y = kHeight - 1 - static_cast<int>(p.y);
  EXPECT_TRUE(near_color(at(frame(), x, y), Color(0.6f, 0.6f, 0.6f)));
  GameObject* lamp = eng.create_object("lamp");
  lamp->transform().set_position({0, 1, 0});
  Light* point = lamp->add_component<Light>();
  point->type = LightType::Point;
  point->range = 2;  // (1 - 1/2)^2 = 0.25 at the floor below it
  EXPECT_TRUE(near_color(at(frame(), x, y), Color(0.85f, 0.85f, 0.85f)));
  point->set_enabled(false);
  EXPECT_TRUE(near_color(at(frame(), x, y), Color(0.6f, 0.6f, 0.6f)));
}

// A pass drawn with the plain white _MainTex leaves its read out: the picture must be the one a
// white texture of its own (read) gives, to the bit; a coloured texture brings the read back, and
// unsetting it leaves it out again.
TEST_F(ShaderVariantOnGl, APlainWhiteMainTextureLeavesItsReadOutToTheSamePicture) {
  Camera* cam = add_camera({0, 1, -4}, Color(0.1f, 0.1f, 0.2f));
  cam->transform().look_at({0, 0, 0});
  RenderSettings::set_ambient_light(Color(0.3f, 0.3f, 0.3f));
  RenderSettings::set_fog(true);
  RenderSettings::set_fog_mode(FogMode::Linear);
  RenderSettings::set_fog_start_distance(1);
  RenderSettings::set_fog_end_distance(12);
  GameObject* sun = eng.create_object("sun");
  sun->transform().set_euler_angles({50, 30, 0});
  sun->add_component<Light>()->color = Color(0.7f, 0.6f, 0.5f);
  auto own_white = std::make_shared<Texture2D>(8, 8, TextureFormat::RGBA32, Color::white(), false);
  own_white->apply();
  auto red = std::make_shared<Texture2D>(8, 8, TextureFormat::RGBA32, Color(1, 0, 0, 1), false);
  red->apply();
  for (const char* name : {"Diffuse", "VertexLit", "Dunebrawl/Sky"}) {
    SCOPED_TRACE(name);
    auto m = Material::create(name);
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->shader()->pass(0).white_main_tex_variant);
    m->set_color(Color(0.9f, 0.7f, 0.4f, 1));
    GameObject* g = create_primitive(eng, PrimitiveType::Sphere);
    g->get_component<MeshRenderer>()->set_shared_material(m);
    const Image plain = frame();
    m->set_main_texture(own_white);
    const Image read = frame();
    EXPECT_TRUE(plain.rgba == read.rgba);
    m->set_main_texture(red);
    const Image tinted = frame();
    EXPECT_FALSE(tinted.rgba == plain.rgba);
    m->set_main_texture(nullptr);
    EXPECT_TRUE(frame().rgba == plain.rgba);
    m->set_main_texture(Texture2D::white_texture());
    EXPECT_TRUE(frame().rgba == plain.rgba);
    eng.destroy_immediate(g);
  }
}

}  // namespace
