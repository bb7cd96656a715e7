// The fog plane fitted to its camera, the corner rays it hands the fog shader, and the world-space
// specular values.
#include <cmath>

#include "effects_rig.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "game/effects/frustum_corners.hpp"
#include "game/effects/render_fog_plane.hpp"
#include "game/effects/world_space_specular.hpp"

namespace effects_test {
namespace {

using game::RenderFogPlane;

// Checks the fog's geometry and the shader values published for fog and highlights against numbers
// worked out from the camera. The corner rays are tested alone first, then on a plane parented to
// a camera, which during a frame fits itself to the view and writes the rays to its material. The
// specular test goes through global shader vectors instead. Apart from switching a component on or
// off, the effects need a stepped frame before their results can be read.
TEST(FrustumCorners, RaysReachTheFarPlaneCornersInTheirRows) {
  const game::FrustumCorners c = game::frustum_corners(0.3f, 1000, 60, 16.0f / 9.0f, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  // Half the near plane's height is 0.3 * tan 30 degrees = 0.1732; times 16 / 9 that gives half
  // its width, 0.3079.
  EXPECT_NEAR(glm::length(c.toRight), 0.3079f, 1e-4f);
  EXPECT_NEAR(glm::length(c.toTop), 0.1732f, 1e-4f);
  // The far plane's corner is 1000 * sqrt(1 + 0.577^2 + 1.026^2) = 1544.9 away.
  EXPECT_NEAR(c.rayLength, 1544.9f, 0.5f);
  struct Row {
    int i;
    float sx, sy;  // signs of the ray's right and up parts
  };
  // The rows go clockwise from the top left: top left, top right, bottom right, bottom left.
  for (const Row& r : {Row{0, -1, 1}, Row{1, 1, 1}, Row{2, 1, -1}, Row{3, -1, -1}}) {
    const Vec3 ray = c.row(r.i);
    EXPECT_NEAR(glm::length(ray), c.rayLength, 0.01f) << r.i;
    EXPECT_NEAR(ray.z, 1000, 0.05f) << r.i;  // every corner ray ends on the far plane
    EXPECT_GT(ray.x * r.sx, 0) << r.i;
    EXPECT_GT(ray.y * r.sy, 0) << r.i;
    // The matrix is indexed by column first, so this is the fourth component of row i.
    EXPECT_EQ(c.rows[3][r.i], 0) << r.i;
  }
}

class FogPlane : public NullRig {
 protected:
  // The fog component is added last, when its parent, mesh and material are already in place.
  RenderFogPlane* add(engine::Camera* cam) {
    engine::GameObject* g = eng.create_object("Fog");
    g->transform().set_parent(&cam->transform(), false);
    g->add_component<engine::MeshFilter>(game::fog_plane_mesh());
    g->add_component<engine::MeshRenderer>()->set_shared_material(engine::Material::create("FX/HeightFog"));
    return g->add_component<RenderFogPlane>();
  }
};

TEST_F(FogPlane, IsFittedJustBeyondTheNearPlaneAndHandsTheRaysOn) {
  engine::Camera* cam = main_camera({3, 4, 5});
  cam->near_clip_plane = 0.3f;
  cam->far_clip_plane = 1000;
  cam->set_aspect(16.0f / 9.0f);
  RenderFogPlane* fog = add(cam);
  frame();
  const engine::Transform& t = fog->transform();
  // The small step past the near plane at 0.3 keeps the plane from being clipped away.
  EXPECT_NEAR(t.local_position().z, 0.3001f, 1e-6f);
  // The scales are half of the near plane's half width and half height: 0.3079 / 2 and 0.1732 / 2.
  EXPECT_NEAR(t.local_scale().x, 0.1540f, 1e-4f);
  EXPECT_EQ(t.local_scale().y, 1);
  EXPECT_NEAR(t.local_scale().z, 0.0866f, 1e-4f);
  // The mesh is flat in y, and this quarter turn about x stands it up across the view.
  EXPECT_NEAR(t.local_euler_angles().x, 270, 1e-3f);
  const auto m = fog->game_object().get_component<engine::MeshRenderer>()->shared_material();
  const engine::Mat4 rays = m->get_matrix("_FrustumCornersWS");
  EXPECT_EQ(rays, fog->corners());
  // Row 0 is gathered across the columns.
  EXPECT_NEAR(glm::length(Vec3(rays[0][0], rays[1][0], rays[2][0])), 1544.9f, 0.5f);
  EXPECT_EQ(m->get_vector("_CameraWS"), Vec4(3, 4, 5, 0));
  // Each vertex carries its corner row in both uv components.
  const auto& uv = fog->game_object().get_component<engine::MeshFilter>()->shared_mesh()->uv();
  ASSERT_EQ(uv.size(), 4u);
  // Vertex order differs from row order: the first vertex is the top right corner, row 1, and the
  // second the top left, row 0. The pairing has to match the rows of the matrix, or rays would
  // cross over.
  EXPECT_EQ(uv[0], engine::Vec2(1, 1));
  EXPECT_EQ(uv[1], engine::Vec2(0, 0));
  EXPECT_EQ(uv[2], engine::Vec2(2, 2));
  EXPECT_EQ(uv[3], engine::Vec2(3, 3));
  // Drawn in the transparent queue, so after the opaque depth is there.
  EXPECT_GE(m->render_queue(), 3000);
}

TEST_F(FogPlane, SwitchingOffHidesThePlaneAndAnUnsupportedMaterialSwitchesItOff) {
  engine::Camera* cam = main_camera();
  RenderFogPlane* fog = add(cam);
  auto* r = fog->game_object().get_component<engine::MeshRenderer>();
  fog->set_enabled(false);
  EXPECT_FALSE(r->enabled());
  fog->set_enabled(true);
  EXPECT_TRUE(r->enabled());
  // False means that the plane is supported and may go on.
  EXPECT_FALSE(fog->EarlyOutIfNotSupported());
  r->set_shared_materials({});
  // Emptying the material list has no effect until the component next runs its check, hence the
  // frame.
  frame();
  EXPECT_FALSE(fog->enabled());
}

TEST_F(FogPlane, UsesTheMainCameraWhenNoneIsSet) {
  engine::Camera* cam = main_camera();
  RenderFogPlane* fog = add(cam);
  frame();
  EXPECT_EQ(fog->cameraForRay.get(), cam);
}

TEST_F(NullRig, WorldSpaceSpecularPublishesDirectionsAndEveryColour) {
  // A marker value that shows whether the direction is written at all when its caster is unset.
  engine::Shader::set_global_vector("SPEC_LIGHT_DIR_1", Vec4(9, 9, 9, 9));
  engine::GameObject* a = eng.create_object("A");
  // A quarter turn about y takes forward from +z to +x, the direction expected below.
  a->transform().set_euler_angles({0, 90, 0});
  auto* s = eng.create_object("Specular")->add_component<game::WorldSpaceSpecular>();
  s->casterA = a->transform();
  s->colorB = Color(0.5f, 0.25f, 1, 0.5f);
  frame();
  const Vec4 d0 = engine::Shader::get_global_vector("SPEC_LIGHT_DIR_0");
  EXPECT_NEAR(d0.x, 1, 1e-5f);
  EXPECT_NEAR(d0.z, 0, 1e-5f);
  EXPECT_EQ(d0.w, 0);
  EXPECT_EQ(engine::Shader::get_global_vector("SPEC_LIGHT_DIR_1"), Vec4(9, 9, 9, 9));  // unset: kept
  EXPECT_EQ(engine::Shader::get_global_vector("SPEC_LIGHT_COLOR_0"), Vec4(1, 1, 1, 1));
  // Colours are published even for lights without a caster, unlike the directions; those not set
  // here are white.
  EXPECT_EQ(engine::Shader::get_global_vector("SPEC_LIGHT_COLOR_1"), Vec4(0.5f, 0.25f, 1, 0.5f));
  EXPECT_EQ(engine::Shader::get_global_vector("SPEC_LIGHT_COLOR_2"), Vec4(1, 1, 1, 1));
}

}  // namespace
}  // namespace effects_test
