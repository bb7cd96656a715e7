// Lens flares through OpenGL: a brighter flare lights more of the picture, past brightness 4
// too, as a flare pulsing from 10 to 50 or flashing to 100 needs.
#include <gtest/gtest.h>

#include "engine/render/light.hpp"
#include "gl_fixture.hpp"

namespace {

using namespace engine;
using render_test::OffscreenTest;

TEST_F(OffscreenTest, AFlareOfBrightnessHundredLightsMoreThanOneOfTen) {
  add_camera({0, 0, -10});
  GameObject* g = eng.create_object("lamp");
  g->transform().set_position({0, 0, 20});
  auto* flare = g->add_component<LensFlare>();
  auto lit_pixels = [&](float brightness) {
    flare->brightness = brightness;
    const Image img = frame();
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (at(img, x, y).r > 0.25f) ++n;
    return n;
  };
  const int at4 = lit_pixels(4), at10 = lit_pixels(10), at50 = lit_pixels(50), at100 = lit_pixels(100);
  EXPECT_GT(at10, at4 * 5 / 4);
  EXPECT_GT(at50, at10 * 5 / 4);
  EXPECT_GT(at100, at50 * 11 / 10);
  EXPECT_LT(at100, kWidth * kHeight) << "not the whole screen";
}

}  // namespace
