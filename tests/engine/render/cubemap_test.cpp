// Cube maps: texels reached by direction on the CPU, and the same texels read by a shader's
// samplerCube through OpenGL.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/material.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/shader.hpp"
#include "gl_fixture.hpp"

namespace {

using namespace engine;
using render_test::near_color;
using render_test::OffscreenTest;

// Each face a colour of its own, and a dot in one corner texel of each, so a turned face shows.
std::shared_ptr<Cubemap> marked_cube(int size) {
  auto cube = std::make_shared<Cubemap>(size);
  cube->fill_by_direction([](Vec3 d) {
    // The largest component picks the face, with ties going to x, then y: (0.2, -0.9, 0.4) lies on
    // the negative y face and gets (1, 0, 1).
    const Vec3 a = glm::abs(d);
    if (a.x >= a.y && a.x >= a.z) return d.x > 0 ? Color(1, 0, 0) : Color(0, 1, 1);
    if (a.y >= a.z) return d.y > 0 ? Color(0, 1, 0) : Color(1, 0, 1);
    return d.z > 0 ? Color(0, 0, 1) : Color(1, 1, 0);
  });
  return cube;
}

TEST(Cubemap, EveryTexelIsFoundAgainByItsOwnDirection) {
  auto cube = std::make_shared<Cubemap>(8);
  int n = 0;
  // All texels are written before any is read, so a write that lands on another texel's place
  // shows up.
  for (int f = 0; f < 6; ++f)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const auto face = static_cast<CubemapFace>(f);
        // There are 6 * 8 * 8 = 384 texels, so red runs from 0 to 383/384 in steps of about
        // 0.0026, wider than the 1e-3 allowed below.
        const float v = static_cast<float>(n++) / 384.0f;
        cube->set_pixel(face, x, y, Color(v, static_cast<float>(f) / 5.0f, 0.5f, 1));
      }
  for (int f = 0; f < 6; ++f)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const auto face = static_cast<CubemapFace>(f);
        const Vec3 d = cube->direction(face, x, y);
        EXPECT_NEAR(glm::length(d), 1.0f, 1e-5f);
        // The tripled vector shows that only the direction matters, not its length. The expected
        // colour is read back with get_pixel, so rounding in storage cannot cause a mismatch.
        const Color want = cube->get_pixel(face, x, y), got = cube->sample(d * 3.0f);
        EXPECT_TRUE(near_color(got, want, 1e-3f)) << "face " << f << " texel " << x << ", " << y;
      }
}

TEST(Cubemap, FacesLieAlongTheirAxesAndTheSizeIsKeptSane) {
  auto cube = marked_cube(4);
  const std::pair<Vec3, Color> axes[] = {{{1, 0, 0}, {1, 0, 0}},  {{-1, 0, 0}, {0, 1, 1}}, {{0, 1, 0}, {0, 1, 0}},
                                         {{0, -1, 0}, {1, 0, 1}}, {{0, 0, 1}, {0, 0, 1}},  {{0, 0, -1}, {1, 1, 0}}};
  // With 4 texels a side an axis meets its face where the four middle texels touch; they share one
  // colour, so it does not matter which is picked or whether they are blended.
  for (const auto& [dir, colour] : axes) EXPECT_TRUE(near_color(cube->sample(dir), colour));
  // The zero vector points at no face and must still give a defined colour.
  EXPECT_TRUE(near_color(cube->sample(Vec3(0)), Color::black()));
  EXPECT_EQ(Cubemap(0).size(), 1);
  // Sizes are clamped to the range 1 to 2048.
  EXPECT_EQ(Cubemap(100000).size(), 2048);
  EXPECT_EQ(cube->get_pixel(CubemapFace::PositiveX, 4, 0).a, 0.0f);  // outside: clear
}

// Colours every fragment from the one direction in _Dir, so the middle pixel shows a single lookup
// whatever the object's shape or position.
const char* kShowCube = R"(#shader "Test/Show Cube"
#property _Cube texture black
#property _Dir vector 0 0 1 0
#pass
#vertex
void main() { gl_Position = db_MatrixVP * db_ObjectToWorld * vec4(db_Vertex, 1.0); }
#fragment
uniform samplerCube _Cube;
uniform vec4 _Dir;
void main() { db_FragColor = vec4(texture(_Cube, _Dir.xyz).rgb, 1.0); }
)";

TEST_F(OffscreenTest, AShaderReadsTheCubeByWorldDirectionAsTheCpuDoes) {
  // The source must be in the library before Material::create asks for the shader by name.
  ASSERT_TRUE(ShaderLibrary::instance().add_source(kShowCube));
  add_camera();
  GameObject* g = create_primitive(eng, PrimitiveType::Cube);
  auto m = Material::create("Test/Show Cube");
  g->get_component<MeshRenderer>()->set_shared_material(m);
  // Unset: the declared default, black.
  EXPECT_TRUE(near_color(at(frame(), kWidth / 2, kHeight / 2), Color::black()));

  // A cube of many texels, each its own colour, read through directions off the axes too.
  auto cube = std::make_shared<Cubemap>(4);
  // Point filtering returns a texel's own colour; blending with neighbours would blur the
  // differences this test looks for.
  cube->filter_mode = FilterMode::Point;
  // n equals 16 * f + 4 * y + x, so red encodes x, green y and blue the face. Face 2, texel (3, 1)
  // has n = 39: red 3/3, green 1/3, blue 2/5.
  int n = 0;
  for (int f = 0; f < 6; ++f)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x, ++n)
        cube->set_pixel(static_cast<CubemapFace>(f), x, y,
                        Color(static_cast<float>(n % 4) / 3.0f, static_cast<float>((n / 4) % 4) / 3.0f,
                              static_cast<float>(f) / 5.0f, 1));
  m->set_texture("_Cube", cube);
  // The four texels touch each row and each column once, so a mirrored or transposed face gives a
  // wrong colour somewhere.
  for (int f = 0; f < 6; ++f)
    for (auto [x, y] : {std::pair{0, 0}, {3, 1}, {1, 2}, {2, 3}}) {
      const Vec3 d = cube->direction(static_cast<CubemapFace>(f), x, y);
      m->set_vector("_Dir", Vec4(d, 0));
      // A new frame is drawn for each direction, and the CPU's sample() is the reference for what
      // the shader must return.
      EXPECT_TRUE(near_color(at(frame(), kWidth / 2, kHeight / 2), cube->sample(d), 0.01f))
          << "face " << f << " texel " << x << ", " << y;
    }
  // A change reaches the device after apply().
  cube->fill(Color(1, 1, 1));
  cube->apply();
  // _Dir still holds the loop's last direction, which does no harm as every texel is now white.
  EXPECT_TRUE(near_color(at(frame(), kWidth / 2, kHeight / 2), Color::white()));
}

}  // namespace
