// The motion blur on a real offscreen picture: the first frame passes as it is, the next keeps
// `blurAmount` of the last one, and switching it off forgets the past.
#include <gtest/gtest.h>

#include "game/effects/motion_blur.hpp"
#include "tests/engine/render/gl_fixture.hpp"

namespace {

using engine::Color;
using render_test::near_color;

class MotionBlurTest : public render_test::OffscreenTest {};

TEST_F(MotionBlurTest, TheLastFrameIsBlendedIn) {
  engine::Camera* cam = add_camera({0, 0, -5}, Color::white());
  auto* blur = cam->game_object().add_component<game::MotionBlur>();
  blur->blurAmount = 0.75f;
  EXPECT_TRUE(near_color(at(frame(), 80, 60), Color::white()));  // nothing to blend yet
  EXPECT_TRUE(blur->accumulating());
  cam->background_color = Color::black();
  EXPECT_TRUE(near_color(at(frame(), 80, 60), Color(0.75f, 0.75f, 0.75f)));
  EXPECT_TRUE(near_color(at(frame(), 80, 60), Color(0.5625f, 0.5625f, 0.5625f)));

  blur->set_enabled(false);
  EXPECT_FALSE(blur->accumulating());
  EXPECT_TRUE(near_color(at(frame(), 80, 60), Color::black()));
  cam->background_color = Color::white();
  blur->set_enabled(true);
  EXPECT_TRUE(near_color(at(frame(), 80, 60), Color::white()));  // a new start blends nothing old
}

TEST_F(MotionBlurTest, TheBlendIsCappedSoThePictureAlwaysMoves) {
  engine::Camera* cam = add_camera({0, 0, -5}, Color::white());
  cam->game_object().add_component<game::MotionBlur>()->blurAmount = 3;
  frame();
  cam->background_color = Color::black();
  EXPECT_TRUE(near_color(at(frame(), 80, 60), Color(0.95f, 0.95f, 0.95f)));
}

}  // namespace
