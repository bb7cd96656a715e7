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

TEST(CameraFollowStep, TheEventCameraKeepsItsLastValuesAtATruckCoordinateOfZero) {
  FollowInput in;
  in.camera_y = 4;
  in.camera_z = 7;
  in.height = 1;
  in.zero_keeps_last = true;
  in.last_y = 3.5f;
  in.last_z = 6.5f;
  struct Case {
    float truck_y, truck_z;
    bool y_kept, z_kept;
  };
  for (const Case c : {Case{0, 0, true, true}, Case{0, 20, true, false}, Case{2, 0, false, true}}) {
    in.truck_y = c.truck_y;
    in.truck_z = c.truck_z;
    float yv = 0, zv = 0;
    const FollowResult r = follow_step(in, yv, zv);
    EXPECT_EQ(r.y == 3.5f, c.y_kept) << c.truck_y << " " << c.truck_z;
    EXPECT_EQ(r.z == 6.5f, c.z_kept) << c.truck_y << " " << c.truck_z;
  }
}

TEST(CameraFollowStep, TheStreetRaceOffsetMovesTheGoalAhead) {
  FollowInput in;
  in.camera_z = 30;
  in.truck_z = 10;
  in.truck_y = 2;
  in.camera_y = 3;
  in.whichdirection = -5;
  in.z_offset = -13;
  float yv = 0, zv = 0;
  float z = 0;
  for (int i = 0; i < 500; ++i) {
    z = follow_step(in, yv, zv).z;
    in.camera_z = z;
  }
  EXPECT_NEAR(z, 28.0f, 1e-3f);  // truck z + 5 + 13
}

TEST(EventCameraLead, RacesLeadOneUnitPerFourUpToTenElsewhereTensUpToTwo) {
  struct Case {
    LeadRule rule;
    float z_velocity;
    int lead;
    float car_speed;
  };
  const Case cases[] = {
      {kEventRaceLead, 20, -5, 5},       {kEventRaceLead, 39.9f, -9, 9.975f}, {kEventRaceLead, 60, -10, 15},
      {kEventRaceLead, 3.9f, 0, 0.975f}, {kEventRaceLead, -20, 0, -5},        {kEventLead, 20, -2, 2},
      {kEventLead, 60, -2, 6},           {kEventLead, 19.9f, -1, 1.99f},      {kEventLead, 9, 0, 0.9f},
      {kCareerLead, 60, -4, 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(speed_lead(c.z_velocity, c.rule), c.lead) << c.z_velocity << " / " << c.rule.divisor;
    EXPECT_FLOAT_EQ(car_speed(c.z_velocity, c.rule), c.car_speed) << c.z_velocity;
  }
  EXPECT_EQ(speed_lead(std::numeric_limits<float>::quiet_NaN(), kEventRaceLead), 0);
}

TEST(EventCameraRace, SideViewRacesOfEveryStateAndTheThreeStreetRaces) {
  struct Case {
    const char* scene;
    bool racing;
    float street;
  };
  const Case cases[] = {
      {"RacingStreetScene01", true, -13},
      {"RacingStreetScene03", true, -13},
      {"RacingStreetScene04", false, 0},
      {"RacingScene01", true, 0},
      {"RacingScene5", true, 0},
      {"RacingScene05", false, 0},
      {"RacingEvent07", true, 0},
      {"RacingEvent01", true, 0},
      {"RacingJamEvent01", false, 0},
      {"RacingArenaScene01", false, 0},
      {"FreeStyleEvent03", false, 0},
      {"Event01", false, 0},
      {"Scene01", false, 0},
      {"Menu", false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(event_camera_racing(c.scene), c.racing) << c.scene;
    EXPECT_EQ(street_race_adjust(c.scene), c.street) << c.scene;
  }
}

TEST(EventCameraZoom, FourStepsThenRoundAgain) {
  struct Case {
    int step, ipad;
    bool changed;
    float fov;
    int next;
  };
  const Case cases[] = {
      {1, 0, true, 75, 2},  {2, 0, true, 85, 3},  {3, 0, true, 75, 4}, {4, 0, true, 65, 1},
      {1, 10, true, 85, 2}, {4, 10, true, 75, 1}, {0, 0, false, 0, 0}, {5, 10, false, 0, 0},
  };
  for (const Case& c : cases) {
    const ZoomStep z = zoom_step(c.step, c.ipad);
    EXPECT_EQ(z.changed, c.changed) << c.step;
    EXPECT_EQ(z.field_of_view, c.fov) << c.step;
    EXPECT_EQ(z.next, c.next) << c.step;
  }
}

}  // namespace
}  // namespace game::camera
