// The body paints on the GL device: the body's own colour and its accent take the scheme's
// colours in their shade, other colours stay, and the lists hold six of each.
#include <gtest/gtest.h>

#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "game/assets/paints.hpp"
#include "game/assets/shapes.hpp"
#include "game/assets/vehicles.hpp"
#include "tests/engine/render/gl_fixture.hpp"

namespace {

using namespace engine;
using render_test::near_color;
using render_test::OffscreenTest;

TEST(BodyPaints, SixPaintsPerTruckAndSixWheelSetsEachWithItsOwnName) {
  for (int n = 0; n < game::assets::kTruckCount; ++n) {
    const auto paints = game::assets::body_paints(n);
    ASSERT_EQ(paints.size(), 6u);
    EXPECT_EQ(paints[0]->name, "Body" + std::to_string(n) + "Paint0");
    EXPECT_EQ(paints[5]->name, "Body" + std::to_string(n) + "Paint5");
  }
  EXPECT_EQ(game::assets::wheel_sets().size(), 6u);
}

TEST_F(OffscreenTest, ASchemeRepaintsTheBodysOwnColoursInTheirShade) {
  RenderSettings::set_ambient_light(Color::white());  // no lights: the picture is the base colour
  add_camera({0, 0, -5});
  const game::assets::TruckSpec& spec = game::assets::truck_spec(2);  // blue with a white accent
  const MaterialPtr paint = game::assets::body_paints(2)[1];
  ASSERT_EQ(paint->shader()->name(), "Dunebrawl/BodyPaint");
  const Color to = paint->get_color("_PaintTo"), accent_to = paint->get_color("_AccentTo");
  struct Case {
    Color vertex, want;
  };
  const Color shaded(spec.paint.r * 0.8f, spec.paint.g * 0.8f, spec.paint.b * 0.8f);
  const Color glass(0.1f, 0.6f, 0.9f);
  for (const Case& c :
       {Case{spec.paint, to}, Case{shaded, Color(to.r * 0.8f, to.g * 0.8f, to.b * 0.8f)}, Case{glass, glass},
        Case{spec.accent, accent_to}, Case{Color(0.05f, 0.05f, 0.05f), Color(0.05f, 0.05f, 0.05f)}}) {
    game::assets::MeshBuilder b;
    b.box({0, 0, 0}, Vec3(2), c.vertex);
    GameObject* g = eng.create_object("Box");
    g->add_component<MeshFilter>(b.build("Box"));
    g->add_component<MeshRenderer>()->set_shared_material(paint);
    EXPECT_TRUE(near_color(at(frame(), kWidth / 2, kHeight / 2), c.want, 0.03f))
        << c.vertex.r << " " << c.vertex.g << " " << c.vertex.b;
    eng.destroy_immediate(g);
  }
}

}  // namespace
