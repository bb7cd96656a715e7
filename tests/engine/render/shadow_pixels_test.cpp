// Shadow maps through OpenGL: the pixel of the plane under a box, with the light's shadows,
// the quality level and the renderers' flags each in turn.
#include <gtest/gtest.h>

#include "engine/render/light.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "gl_fixture.hpp"

namespace {

using namespace engine;
using render_test::near_color;
using render_test::OffscreenTest;

// A grey plane at y = 0, a box 1.5 m above it, a sun from the upper left, and a camera looking
// down at both from the front.
class ShadowPixels : public OffscreenTest {
 protected:
  void build(bool with_box = true) {
    RenderSettings::set_ambient_light(Color(0.2f, 0.2f, 0.2f, 1));
    Camera* cam = add_camera({0, 7, -7});
    cam->transform().set_rotation(math::look_rotation(Vec3(0, -7, 7)));
    camera = cam;
    plane = create_primitive(eng, PrimitiveType::Plane);
    plane->get_component<MeshRenderer>()->shared_material()->set_color(Color(0.8f, 0.8f, 0.8f, 1));
    if (with_box) {
      box = create_primitive(eng, PrimitiveType::Cube);
      box->transform().set_position({0, 1.5f, 0});
      box->get_component<MeshRenderer>()->shared_material()->set_color(Color(0.9f, 0.3f, 0.2f, 1));
    }
    GameObject* l = eng.create_object("Sun");
    sun = l->add_component<Light>();
    sun->transform().set_rotation(math::look_rotation(kSunDirection));
    sun->intensity = 0.8f;
  }

  // Where the box's middle throws its shadow on the plane, in the picture.
  std::pair<int, int> shadow_pixel() const {
    const Vec3 d = glm::normalize(kSunDirection);
    const Vec3 on_plane = Vec3(0, 1.5f, 0) + d * (1.5f / -d.y);
    const Vec3 s = camera->world_to_screen_point(on_plane);
    return {static_cast<int>(s.x), static_cast<int>(Screen::height() - 1 - s.y)};
  }

  Color shadow_spot() {
    const Image img = frame();
    const auto [x, y] = shadow_pixel();
    return at(img, x, y);
  }

  static inline const Vec3 kSunDirection{0.8f, -1.0f, 0.5f};
  Camera* camera = nullptr;
  GameObject* plane = nullptr;
  GameObject* box = nullptr;
  Light* sun = nullptr;
};

TEST_F(ShadowPixels, TheBoxDarkensThePlaneUnderItWithHardOrSoftShadows) {
  build();
  sun->shadows = LightShadows::None;
  QualitySettings::set_quality_level(5);
  const Color lit = shadow_spot();
  ASSERT_GT(lit.r, 0.5f) << "the plane is lit where the shadow would fall";
  for (auto [shadows, level] : {std::pair{LightShadows::Soft, 5}, {LightShadows::Hard, 3}, {LightShadows::Soft, 4}}) {
    sun->shadows = shadows;
    QualitySettings::set_quality_level(level);
    const Color dark = shadow_spot();
    // Only the ambient is left: 0.2 of the plane's 0.8.
    EXPECT_TRUE(near_color(dark, Color(0.16f, 0.16f, 0.16f), 0.04f)) << "level " << level;
    EXPECT_TRUE(sun->draws_shadows());
  }
}

TEST_F(ShadowPixels, NothingShadowsWithoutTheLightsShadowsAtLowLevelsOrWithoutCasterOrReceiver) {
  build();
  QualitySettings::set_quality_level(5);
  sun->shadows = LightShadows::None;
  const Color lit = shadow_spot();
  struct Case {
    const char* what;
    LightShadows shadows;
    int level;
    bool cast, receive, transparent;
  };
  const Case cases[] = {
      {"light without shadows", LightShadows::None, 5, true, true, false},
      {"level 2", LightShadows::Soft, 2, true, true, false},
      {"box casts none", LightShadows::Soft, 5, false, true, false},
      {"plane receives none", LightShadows::Soft, 5, true, false, false},
      {"see-through box", LightShadows::Soft, 5, true, true, true},
  };
  auto* box_renderer = box->get_component<MeshRenderer>();
  auto* plane_renderer = plane->get_component<MeshRenderer>();
  for (const Case& c : cases) {
    sun->shadows = c.shadows;
    QualitySettings::set_quality_level(c.level);
    box_renderer->cast_shadows = c.cast;
    plane_renderer->receive_shadows = c.receive;
    box_renderer->shared_material()->set_render_queue(c.transparent ? 3000 : -1);
    EXPECT_TRUE(near_color(shadow_spot(), lit, 1.5f / 255.0f)) << c.what;
  }
}

TEST_F(ShadowPixels, ABarePlaneLooksTheSameWithShadowsOn) {
  build(false);
  QualitySettings::set_quality_level(5);
  sun->shadows = LightShadows::None;
  const Image plain = frame();
  for (LightShadows s : {LightShadows::Soft, LightShadows::Hard}) {
    sun->shadows = s;
    const Image shadowed = frame();
    int differ = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (!near_color(at(shadowed, x, y), at(plain, x, y), 1.5f / 255.0f)) ++differ;
    EXPECT_EQ(differ, 0) << "pixels of the plane shadowed by itself";
  }
}

// Where a surface turns from the shadowed light the map is not read (its share is nought
// anyway). Lit from below, the plane's top and the box's top see the ambient alone, the same
// with shadows on as off, while the box's front, which the light reaches through the plane, is
// still darkened by the plane's shadow.
TEST_F(ShadowPixels, SurfacesTurnedFromTheLightLookTheSameWithShadowsOn) {
  build();
  sun->transform().set_rotation(math::look_rotation(Vec3(0.3f, 1.0f, 0.2f)));
  QualitySettings::set_quality_level(5);
  sun->shadows = LightShadows::None;
  const Image plain = frame();
  ASSERT_TRUE(near_color(at(plain, kWidth / 2, kHeight - 4), Color(0.16f, 0.16f, 0.16f), 0.04f))
      << "the plane's top takes the ambient alone";
  for (LightShadows s : {LightShadows::Soft, LightShadows::Hard}) {
    sun->shadows = s;
    const Image shadowed = frame();
    int turned_away_changed = 0, darkened = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Color a = at(plain, x, y), b = at(shadowed, x, y);
        if (near_color(a, b, 0.5f / 255.0f)) continue;
        const bool ambient_only = near_color(a, Color(0.16f, 0.16f, 0.16f), 0.02f) ||
                                  near_color(a, Color(0.18f, 0.06f, 0.04f), 0.02f);
        if (ambient_only) ++turned_away_changed;
        if (b.r < a.r) ++darkened;
      }
    EXPECT_EQ(turned_away_changed, 0);
    EXPECT_GT(darkened, 0) << "the box's face towards the light lost its shadow";
  }
}

TEST_F(ShadowPixels, SoftShadowsBlendTheEdgeWhereHardOnesStep) {
  build();
  QualitySettings::set_quality_level(3);
  // Along a line across the shadow's edge, the soft edge has more in-between shades.
  auto in_between = [&](LightShadows s) {
    sun->shadows = s;
    const Image img = frame();
    const auto [x0, y0] = shadow_pixel();
    int mid = 0;
    for (int x = x0 - 40; x <= x0 + 40; ++x) {
      const float r = at(img, x, y0).r;
      if (r > 0.22f && r < 0.6f) ++mid;
    }
    return mid;
  };
  const int hard = in_between(LightShadows::Hard), soft = in_between(LightShadows::Soft);
  EXPECT_GT(soft, hard);
}

// A lit pass has two programs, with and without the map's lookup, linked together on its first
// draw: switching the map on and off, or a renderer's receiving, links nothing more (a warm-up
// covers both), and each draw takes the variant its shadows need.
TEST_F(ShadowPixels, TheShadowedAndPlainVariantsOfALitPassAreLinkedTogether) {
  build();
  QualitySettings::set_quality_level(5);
  sun->shadows = LightShadows::None;
  const Color lit = shadow_spot();
  // The casters' own program comes with the first map.
  sun->shadows = LightShadows::Soft;
  frame();
  const int linked = device->programs_linked();
  auto* plane_renderer = plane->get_component<MeshRenderer>();
  struct Step {
    const char* what;
    LightShadows shadows;
    bool receive, dark;
  };
  const Step steps[] = {{"map off", LightShadows::None, true, false},
                        {"map on", LightShadows::Soft, true, true},
                        {"receiver off", LightShadows::Soft, false, false},
                        {"receiver on again", LightShadows::Hard, true, true},
                        {"map off again", LightShadows::None, true, false}};
  for (const Step& s : steps) {
    sun->shadows = s.shadows;
    plane_renderer->receive_shadows = s.receive;
    const Color c = shadow_spot();
    if (s.dark)
      EXPECT_TRUE(near_color(c, Color(0.16f, 0.16f, 0.16f), 0.04f)) << s.what;
    else
      EXPECT_TRUE(near_color(c, lit, 1.5f / 255.0f)) << s.what;
    EXPECT_EQ(device->programs_linked(), linked) << s.what;
  }
}

}  // namespace
