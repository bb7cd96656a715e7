// The side-view follow camera's rules: the spring against hand-computed steps, the speed lead and
// the screen-width tables.
#include "game/truck/cameras/follow_rules.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace game::camera {
namespace {

struct SpringCase {
  const char* what;
  float current, goal, velocity, smooth_time, dt;
  float result, new_velocity;  // worked by hand from the formula, to 1e-4
};

// w = 2/T, x = w dt, k = 1/(1 + x + 0.48 x^2 + 0.235 x^3); d = current - goal; t = (v + w d) dt.
constexpr SpringCase SpringCases[] = {
    // T 0.3: w 6.667, x 0.1333, k 0.875331; d -10, t -1.3333.
    {"first step from rest", 0, 10, 0, 0.3f, 0.02f, 0.0795709f, 7.780729f},
    {"second step carries the velocity", 0.0795709f, 10, 7.780729f, 0.3f, 0.02f, 0.294723f, 13.621441f},
    {"quick drop (0.15 s)", 5, 2, 0, 0.15f, 0.02f, 4.911306f, -8.172086f},
    {"slow rise (0.8 s)", 3, 4, 0, 0.8f, 0.02f, 3.001169f, 0.118908f},
    {"downward goal", 2, 1, 0, 0.3f, 0.02f, 1.992043f, -0.778073f},
    // Already at the goal but moving away: the goal is not above, the result is above it: kept.
    {"at the goal, moving on", 5, 5, 3, 0.3f, 0.02f, 5.052520f, 2.275863f},
    // A smoothing time of 0 counts as 0.0001 s: all but there in one step.
    {"zero smoothing time", 0, 10, 0, 0, 0.02f, 9.999735f, 5.291985f},
    // Overshoot clamp, both ways: the result would pass the goal, so it is the goal, velocity 0.
    {"overshoot upward", 0, 1, 1000, 0.3f, 0.02f, 1, 0},
    {"overshoot downward", 10, 0, -1000, 0.3f, 0.02f, 0, 0},
    {"at rest on the goal", 7, 7, 0, 0.3f, 0.02f, 7, 0},
};

TEST(CameraSpring, MatchesHandComputedSteps) {
  for (const SpringCase& c : SpringCases) {
    float v = c.velocity;
    const float r = spring(c.current, c.goal, v, c.smooth_time, c.dt);
    EXPECT_NEAR(r, c.result, 1e-4f) << c.what;
    EXPECT_NEAR(v, c.new_velocity, 1e-3f) << c.what;
  }
}

TEST(CameraSpring, ConvergesWithoutPassingTheGoal) {
  float z = 0, v = 0;
  for (int i = 0; i < 200; ++i) {
    z = spring(z, 10, v, 0.3f, 0.02f);
    ASSERT_LE(z, 10.0f);
  }
  EXPECT_NEAR(z, 10.0f, 1e-3f);
}

TEST(CameraSpeedLead, WholeTensOfForwardSpeedUpToFour) {
  struct Case {
    float z_velocity;
    int lead;
  };
  const Case cases[] = {{25, -2},   {39.9f, -3}, {60, -4}, {1000, -4},  {-15, 0},
                        {9.99f, 0}, {10, -1},    {0, 0},   {19.99f, -1}};
  for (const Case& c : cases) EXPECT_EQ(speed_lead(c.z_velocity), c.lead) << c.z_velocity;
  EXPECT_EQ(speed_lead(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(CameraScreenWidth, ExactWidthsOnly) {
  struct Case {
    int width;
    float fov;
    int backward;
  };
  const Case cases[] = {
      {2048, 70, 4}, {1024, 70, 4}, {2732, 70, 4},  // tablets: wider view
      {1536, 60, 6}, {1334, 60, 6}, {2208, 60, 6},  // these phones: further behind
      {2047, 60, 4}, {1920, 60, 4}, {1280, 60, 4}, {0, 60, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(field_of_view(ipad_adjustment(c.width)), c.fov) << c.width;
    EXPECT_EQ(backward_pos(c.width), c.backward) << c.width;
  }
}

TEST(CameraFollowStep, SpringsTowardTheOffsetGoalAndHeight) {
  FollowInput in;
  in.camera_y = 1;
  in.camera_z = 0;
  in.truck_y = 3;  // above the camera: the slow rise
  in.truck_z = 10;
  in.whichdirection = -2;  // two ahead of the truck
  in.height = 1;
  float yv = 0, zv = 0;
  const FollowResult r = follow_step(in, yv, zv);
  EXPECT_EQ(r.smoothTime2, 0.8f);
  // By hand: z from 0 toward 12 over 0.3 s, y from 1 toward 4 over 0.8 s.
  EXPECT_NEAR(r.z, 0.095485f, 1e-4f);
  EXPECT_NEAR(r.y, 1.003508f, 1e-4f);
  EXPECT_NEAR(yv, 9.336874f, 1e-3f);  // the z spring keeps its velocity in yVelocity
  EXPECT_NEAR(zv, 0.356725f, 1e-3f);

  in.camera_y = 5;  // above the truck now: the quick drop
  EXPECT_EQ(follow_step(in, yv, zv).smoothTime2, 0.15f);
}

TEST(CameraFollowStep, ATruckCoordinateOfExactlyZeroPutsTheCameraAtZero) {
  FollowInput in;
  in.camera_y = 4;
  in.camera_z = 7;
  in.truck_y = 0;
  in.truck_z = 0;
  in.height = 1;
  float yv = 3, zv = 3;
  const FollowResult r = follow_step(in, yv, zv);
  EXPECT_EQ(r.y, 0.0f);  // not `height`
  EXPECT_EQ(r.z, 0.0f);
  EXPECT_EQ(yv, 3.0f);  // no spring ran
  EXPECT_EQ(zv, 3.0f);
}

}  // namespace
}  // namespace game::camera
