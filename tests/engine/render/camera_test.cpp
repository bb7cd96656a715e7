// Camera geometry in the world's left-handed frame: what lands where on the screen, rays back
// out of it, and the main camera.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"

namespace {

using namespace engine;

// Checks how a camera maps world points to pixels and back, how its pixel size and aspect come
// about, and which camera counts as the main one. Every test starts with one tagged camera in an
// engine of its own and an 800 by 600 screen, so the picture's centre is (400, 300) and its top
// edge is y = 600.
class CameraGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::set_size(800, 600);
    cam = eng.create_object("Main Camera")->add_component<Camera>();
    cam->game_object().tag = "MainCamera";
  }
  // The screen size is static state that outlives the fixture, so it is set again here for the
  // tests that follow.
  void TearDown() override { Screen::set_size(1280, 720); }
  Engine eng;
  Camera* cam = nullptr;
};

TEST_F(CameraGeometry, LooksAlongPlusZWithPlusXRightAndPlusYUp) {
  const Vec3 ahead = cam->world_to_screen_point({0, 0, 10});
  EXPECT_NEAR(ahead.x, 400, 1e-2f);
  EXPECT_NEAR(ahead.y, 300, 1e-2f);
  // The z of a screen point is the distance ahead in world units, not a 0 to 1 depth; a negative z
  // means behind the camera.
  EXPECT_NEAR(ahead.z, 10, 1e-4f);
  EXPECT_GT(cam->world_to_screen_point({2, 0, 10}).x, 400);
  EXPECT_GT(cam->world_to_screen_point({0, 2, 10}).y, 300);
  EXPECT_LT(cam->world_to_screen_point({0, 0, -10}).z, 0);  // behind
  // Turned to face +x, the old right (+x) is straight ahead and +z is on the left.
  cam->transform().set_euler_angles({0, 90, 0});
  EXPECT_NEAR(cam->world_to_screen_point({10, 0, 0}).x, 400, 1e-2f);
  EXPECT_LT(cam->world_to_screen_point({10, 0, 3}).x, 400);
}

TEST_F(CameraGeometry, FieldOfViewSetsTheEdgeOfThePicture) {
  cam->field_of_view = 90;
  // tan(45) = 1: at 10 m ahead the top edge is 10 m up.
  EXPECT_NEAR(cam->world_to_screen_point({0, 10, 10}).y, 600, 0.05f);
  // The field of view is vertical, so the half width is the half height times the aspect: 10 * 800
  // / 600 = 13.33 m reaches the right edge.
  EXPECT_NEAR(cam->world_to_screen_point({10 * 800.0f / 600.0f, 0, 10}).x, 800, 0.05f);
  cam->orthographic = true;
  // Half the picture's height in world units: y = 5 meets the top edge at any distance, here 100.
  cam->orthographic_size = 5;
  EXPECT_NEAR(cam->world_to_screen_point({0, 5, 100}).y, 600, 0.05f);
}

TEST_F(CameraGeometry, ScreenPointsAndRaysRoundTrip) {
  cam->transform().set_position({3, 2, -5});
  cam->transform().set_euler_angles({10, 30, 0});
  const Vec3 world{4, 1, 8};
  const Vec3 s = cam->world_to_screen_point(world);
  // Works because s still carries its distance in z; x and y alone would fix only a ray.
  const Vec3 back = cam->screen_to_world_point(s);
  EXPECT_NEAR(glm::distance(back, world), 0, 1e-3f);
  const ViewRay r = cam->screen_point_to_ray({s.x, s.y, 0});
  // Measured from the ray's own origin, so the check holds wherever along the line the ray starts.
  const Vec3 to = glm::normalize(world - r.origin);
  EXPECT_NEAR(glm::dot(r.direction, to), 1, 1e-5f);
}

TEST_F(CameraGeometry, TargetTextureAndViewportSetThePixelSize) {
  cam->target_texture = std::make_shared<RenderTexture>(256, 128);
  EXPECT_EQ(cam->pixel_width(), 256);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  // The texture has to go first, since the 400 expected below is half of the 800 pixel screen.
  cam->target_texture.reset();
  cam->rect = {0, 0, 0.5f, 1};
  EXPECT_EQ(cam->pixel_width(), 400);
  EXPECT_FLOAT_EQ(cam->aspect(), 400.0f / 600.0f);
  // An explicit aspect takes over from the one computed from the pixel size.
  cam->set_aspect(1);
  EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
}

TEST_F(CameraGeometry, MainIsTheEnabledCameraTaggedMainCamera) {
  auto* other = eng.create_object("Other")->add_component<Camera>();
  // Lower depth comes first in all_cameras(), although this camera was created second.
  other->depth = -3;
  EXPECT_EQ(Camera::main(), cam);
  cam->set_enabled(false);
  // The other camera is still enabled but lacks the tag, so it does not step in.
  EXPECT_EQ(Camera::main(), nullptr);
  cam->set_enabled(true);
  EXPECT_EQ(Camera::all_cameras().front(), other);
  EXPECT_EQ(Camera::all_cameras().size(), 2u);
}

}  // namespace
