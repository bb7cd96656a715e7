/*
 * Checks the math helpers against hand-worked values: rotations, angles in degrees, scalar steps,
 * damping, curves and colours. Rotations are compared by what they do to the three axes and not by
 * their components, because a quaternion and its negation are the same rotation. The tests share
 * no state and can run in any order. Where a test loops over a table, the trace or the streamed
 * message names the row that failed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math.hpp"

using namespace engine;

namespace {

// The tolerance is absolute and applies to each component, so pass a larger one when comparing
// degrees instead of unit vectors.
void expect_vec(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Two rotations are the same when they move every axis the same way.
void expect_same_rotation(const Quat& a, const Quat& b) {
  expect_vec(a * math::kForward, b * math::kForward);
  expect_vec(a * math::kUp, b * math::kUp);
  expect_vec(a * math::kRight, b * math::kRight);
}

}  // namespace

TEST(EulerAngles, TurnOrderIsZThenXThenY) {
  // A yaw of 90 takes forward to right; pitch 90 takes forward to down; roll 90 takes right to up.
  expect_vec(math::euler(0, 90, 0) * math::kForward, math::kRight);
  expect_vec(math::euler(90, 0, 0) * math::kForward, math::kDown);
  expect_vec(math::euler(0, 0, 90) * math::kRight, math::kUp);
  // z first, then x, then y: equal to the product y * x * z.
  const Quat composed = math::angle_axis(30, math::kUp) * math::angle_axis(20, math::kRight) *
                        math::angle_axis(10, math::kForward);
  // The arguments are x, y, z, so 20 is the pitch, 30 the yaw and 10 the roll. Three different
  // angles make a swapped order show.
  expect_same_rotation(math::euler(20, 30, 10), composed);
}

TEST(EulerAngles, RoundTripTable) {
  // Reading back need not return the input: -10 comes back as 350, and a pitch of 120 as 60 with
  // yaw and roll turned by 180.
  struct Case {
    Vec3 in;
    Vec3 out;  // what reading back gives, each in [0, 360)
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},        {{10, 20, 30}, {10, 20, 30}},     {{-10, -20, -30}, {350, 340, 330}},
      {{360, 720, -360}, {0, 0, 0}}, {{45, 180, 0}, {45, 180, 0}},     {{89, 10, 5}, {89, 10, 5}},
      {{271, 10, 5}, {271, 10, 5}},  {{0, 359.5f, 0}, {0, 359.5f, 0}}, {{0, 0, 180}, {0, 0, 180}},
      {{120, 0, 0}, {60, 180, 180}},  // past the pole: same rotation, other angles
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "in " << c.in.x << "," << c.in.y << "," << c.in.z);
    const Vec3 e = math::to_euler(math::euler(c.in));
    expect_vec(e, c.out, 2e-2f);
    // The tolerance above would accept -0.01 for 0, so the half-open range is checked on its own.
    for (float v : {e.x, e.y, e.z}) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LT(v, 360.0f);
    }
    expect_same_rotation(math::euler(e), math::euler(c.in));
  }
}

// At a pitch of 90 or -90, yaw and roll turn about the same axis, so the original pair cannot be
// recovered. Reading back puts the whole turn into yaw and leaves z at 0; 270 is the same pole as
// -90.
TEST(EulerAngles, GimbalPolesStillGiveTheSameRotation) {
  for (const Vec3 in : {Vec3(90, 30, 20), Vec3(-90, 30, 20), Vec3(270, 0, 45)}) {
    const Vec3 e = math::to_euler(math::euler(in));
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    expect_same_rotation(math::euler(e), math::euler(in));
  }
}

TEST(Quaternion, FromPartsIsNormalised) {
  // The parts are x, y, z, w. Divided by the length, y and w both become sqrt(0.5), which is a
  // turn of 90 degrees about up.
  const Quat q = math::quat(0, 2, 0, 2);
  EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
  expect_same_rotation(q, math::euler(0, 90, 0));
  // All zeros cannot be normalised, so the result falls back to the identity.
  const Quat zero = math::quat(0, 0, 0, 0);
  expect_same_rotation(zero, math::identity());
}

TEST(Quaternion, SlerpTakesTheShortWayAndClamps) {
  // Going through 0 these two are 20 degrees apart, the other way 340. Half way is therefore 0 and
  // not 180, and a step of 5 from 10 lands on 5.
  const Quat a = math::euler(0, 10, 0), b = math::euler(0, 350, 0);
  expect_same_rotation(math::slerp(a, b, 0.5f), math::identity());
  expect_same_rotation(math::slerp(a, b, 2.0f), b);
  EXPECT_NEAR(math::angle(a, b), 20.0f, 1e-2f);
  expect_same_rotation(math::rotate_towards(a, b, 5.0f), math::euler(0, 5, 0));
}

// The vector form turns the direction by the angle's fraction and blends the length.
TEST(VectorSlerp, TurnsByTheAngleAndBlendsTheLength) {
  struct Case {
    const char* name;
    Vec3 a, b;
    float t;
    Vec3 expected;
  };
  // This is both the sine and the cosine of 45 degrees. Lengths 1 and 3 blend to 2 half way, hence
  // 2 * h in x and z.
  const float h = std::sqrt(0.5f);
  const Case cases[] = {
      {"start", {1, 0, 0}, {0, 0, 3}, 0, {1, 0, 0}},
      {"end", {1, 0, 0}, {0, 0, 3}, 1, {0, 0, 3}},
      {"half way turns 45 degrees, length 2", {1, 0, 0}, {0, 0, 3}, 0.5f, {2 * h, 0, 2 * h}},
      {"t clamped above", {1, 0, 0}, {0, 2, 0}, 3, {0, 2, 0}},
      {"t clamped below", {1, 0, 0}, {0, 2, 0}, -1, {1, 0, 0}},
      {"same direction: only the length", {0, 2, 0}, {0, 4, 0}, 0.5f, {0, 3, 0}},
      {"zero start: straight blend", {0, 0, 0}, {0, 0, 4}, 0.25f, {0, 0, 1}},
      {"zero end: straight blend", {4, 0, 0}, {0, 0, 0}, 0.25f, {3, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_vec(math::slerp(c.a, c.b, c.t), c.expected);
  }
  // Opposite vectors turn about some axis at right angles: half way stands across both, finite.
  const Vec3 across = math::slerp(Vec3(0, 0, 1), Vec3(0, 0, -1), 0.5f);
  EXPECT_NEAR(glm::length(across), 1, 1e-4f);
  EXPECT_NEAR(across.z, 0, 1e-4f);
}

TEST(Quaternion, LookRotationAndFromTo) {
  expect_same_rotation(math::look_rotation(math::kRight), math::euler(0, 90, 0));
  // A zero vector has no direction to look along, so the identity is returned.
  expect_same_rotation(math::look_rotation(Vec3(0)), math::identity());
  // Looking straight up is parallel to the usual up vector, which leaves the roll undetermined.
  // Only the forward axis is checked.
  expect_vec(math::look_rotation(Vec3(0, 1, 0)) * math::kForward, Vec3(0, 1, 0));
  // Opposite vectors have no single turning axis, so the test asks only that the vector arrives.
  expect_vec(math::from_to_rotation(math::kForward, math::kBack) * math::kForward, math::kBack);
  expect_vec(math::from_to_rotation(math::kUp, math::kRight) * math::kUp, math::kRight);
}

TEST(Angles, SignedUnsignedAndShortest) {
  EXPECT_NEAR(math::angle(math::kForward, math::kRight), 90.0f, 1e-4f);
  // The third argument is the axis that decides the sign: about up, a turn to the right is
  // positive, as a positive yaw is.
  EXPECT_NEAR(math::signed_angle(math::kForward, math::kRight, math::kUp), 90.0f, 1e-4f);
  EXPECT_NEAR(math::signed_angle(math::kForward, math::kLeft, math::kUp), -90.0f, 1e-4f);
  EXPECT_EQ(math::angle(Vec3(0), math::kUp), 0.0f);
  struct Case {
    float a, b, delta;
  };
  // The difference b - a is wrapped to the short way: 350 - 10 = 340 becomes -20, and 90 + 720 =
  // 810 becomes 90. A half turn from 0 to 180 stays positive.
  for (const Case c : {Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 180, 180}, Case{-720, 90, 90}}) {
    EXPECT_NEAR(math::delta_angle(c.a, c.b), c.delta, 1e-3f) << c.a << " -> " << c.b;
  }
  // The result is not wrapped: 350 plus half of the 20 degree difference is 360, not 0.
  EXPECT_NEAR(math::lerp_angle(350, 10, 0.5f), 360.0f, 1e-3f);
  EXPECT_NEAR(math::move_towards_angle(350, 10, 5), 355.0f, 1e-3f);
  EXPECT_NEAR(math::normalize_angle(-0.0001f), 359.9999f, 1e-3f);
  EXPECT_EQ(math::normalize_angle(720.0f), 0.0f);
}

TEST(Scalars, LerpMoveTowardsAndFriends) {
  EXPECT_EQ(math::lerp(0, 10, 1.5f), 10.0f);
  EXPECT_EQ(math::lerp(0, 10, -1.0f), 0.0f);
  EXPECT_EQ(math::lerp_unclamped(0, 10, 1.5f), 15.0f);
  // Equal ends would divide by zero; the answer is 0 instead.
  EXPECT_EQ(math::inverse_lerp(2, 2, 5), 0.0f);
  EXPECT_EQ(math::move_towards(0, 10, 3), 3.0f);
  // A step longer than the remaining distance lands exactly on the target, not on 12.
  EXPECT_EQ(math::move_towards(9, 10, 3), 10.0f);
  EXPECT_EQ(math::move_towards(0, -10, 3), -3.0f);
  // Zero counts as positive here, so the sign is never 0 for it.
  EXPECT_EQ(math::sign(0.0f), 1.0f);
  // Negative input wraps upward, -1 + 3 = 2. Ping-pong runs up to 2 and back down, so 3.5 gives 4
  // - 3.5 = 0.5.
  EXPECT_NEAR(math::repeat(-1.0f, 3.0f), 2.0f, 1e-6f);
  EXPECT_NEAR(math::ping_pong(3.5f, 2.0f), 0.5f, 1e-6f);
  expect_vec(math::move_towards(Vec3(0), Vec3(10, 0, 0), 4), Vec3(4, 0, 0));
  expect_vec(math::clamp_magnitude(Vec3(3, 4, 0), 1), Vec3(0.6f, 0.8f, 0));
  expect_vec(math::project_on_plane(Vec3(1, 1, 1), math::kUp), Vec3(1, 0, 1));
}

TEST(SmoothDamp, CriticallyDampedReachesWithoutOvershoot) {
  float x = 0, v = 0;
  float highest = 0;
  for (int i = 0; i < 200; ++i) {
    // The speed v is passed by reference and carries over from call to call; each moving value
    // needs a variable of its own. The 200 steps cover 4 s, over 13 smoothing times.
    x = math::smooth_damp(x, 10.0f, v, 0.3f, 0.02f);
    highest = std::max(highest, x);
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
  EXPECT_LE(highest, 10.0f);
  // Starting fast toward the target, the overshoot is clamped to the target and the speed zeroed.
  float y = 9.9f, vy = 50.0f;
  y = math::smooth_damp(y, 10.0f, vy, 0.3f, 0.1f);
  EXPECT_EQ(y, 10.0f);
  EXPECT_EQ(vy, 0.0f);
  // Max speed limits the step.
  float z = 0, vz = 0;
  z = math::smooth_damp(z, 1000.0f, vz, 1.0f, 0.1f, 5.0f);
  // At 5 units per second, 0.1 s allows 0.5; the bound leaves twice that.
  EXPECT_LT(z, 5.0f * 0.1f * 2);
}

TEST(Curve, HermiteBetweenKeysAndClampedOutside) {
  const Curve lin = Curve::linear(0, 0, 2, 10);
  // The line runs from value 0 at time 0 to value 10 at time 2, so time 1 gives 5.
  EXPECT_NEAR(lin.evaluate(1), 5.0f, 1e-4f);
  EXPECT_EQ(lin.evaluate(-1), 0.0f);
  EXPECT_EQ(lin.evaluate(3), 10.0f);
  const Curve ease = Curve::ease_in_out(0, 0, 1, 1);
  EXPECT_NEAR(ease.evaluate(0.5f), 0.5f, 1e-4f);
  EXPECT_LT(ease.evaluate(0.1f), 0.1f);  // flat tangents start slowly
  Curve c;
  // A curve without keys evaluates to 0.
  EXPECT_EQ(c.evaluate(1), 0.0f);
  c.add_key({1, 4, 0, 0});
  // Added after the key at time 1 on purpose: keys are kept sorted by time. With flat tangents the
  // middle is the mean, (2 + 4) / 2 = 3.
  c.add_key({0, 2, 0, 0});
  EXPECT_EQ(c.keys().front().time, 0.0f);
  EXPECT_NEAR(c.evaluate(0.5f), 3.0f, 1e-4f);
}

TEST(Color, HsvAndLerp) {
  EXPECT_EQ(Color::hsv(0, 1, 1), Color(1, 0, 0, 1));
  // Hue runs from 0 to 1 round the colour circle, so a third is pure green.
  const Color g = Color::hsv(1.0f / 3.0f, 1, 1);
  EXPECT_NEAR(g.g, 1.0f, 1e-5f);
  EXPECT_NEAR(g.r, 0.0f, 1e-5f);
  const Color m = Color::lerp(Color::black(), Color::white(), 0.5f);
  EXPECT_NEAR(m.r, 0.5f, 1e-6f);
}

// The standard colours are whole 8-bit steps: yellow is 255, 235, 4 (not 0.92, 0.016).
TEST(Color, StandardColoursAreEightBitFractions) {
  EXPECT_EQ(Color::red(), Color(1, 0, 0, 1));
  const Color y = Color::yellow();
  EXPECT_EQ(y.r, 1.0f);
  EXPECT_FLOAT_EQ(y.g, 235.0f / 255.0f);
  EXPECT_FLOAT_EQ(y.b, 4.0f / 255.0f);
  EXPECT_EQ(y.a, 1.0f);
}
