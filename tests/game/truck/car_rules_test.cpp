// The older truck's driving model and level rules as plain functions: the truck table, the
// engine, gearbox, ground forces and steering, the clock and finish grade, the airborne award,
// the replica's peer texts and the room entry's ratings.
#include "game/truck/car_rules.hpp"

#include <gtest/gtest.h>

#include <locale>

#include "engine/core/random.hpp"

namespace game::older {
namespace {

using engine::Vec3;

// Overlays one truck's figures on the default tune. The row is dereferenced unchecked, so it must
// be from 0 to 10. Row 0 gives idle 1000, top 5500, torque 1400 and shifts at 1500 and 4500, the
// numbers behind the expected values of the engine and gearbox tests.
EngineTune row_tune(int row) {
  EngineTune t;
  t.apply(*truck_row(row));
  return t;
}

TEST(OlderTruckTable, RowsZeroNineAndTenAndNoneOutside) {
  struct Case {
    int row;
    float suspension, radius, scale;
    int minRPM, maxRPM, maxTorque, down, up;
  };
  const Case cases[] = {{0, 1.5f, 1.35f, 1.0f, 1000, 5500, 1400, 1500, 4500},
                        {7, 1.85f, 1.8f, 1.35f, 1800, 6900, 2100, 2900, 5900},
                        {9, 1.95f, 1.92f, 1.45f, 2200, 7300, 2400, 3300, 6300},
                        {10, 2.0f, 1.99f, 1.5f, 2400, 7500, 2500, 3500, 6500}};
  for (const Case& c : cases) {
    const auto r = truck_row(c.row);
    ASSERT_TRUE(r) << c.row;
    EXPECT_FLOAT_EQ(r->suspension_distance, c.suspension) << c.row;
    EXPECT_FLOAT_EQ(r->collider_radius, c.radius) << c.row;
    EXPECT_FLOAT_EQ(r->wheel_scale, c.scale) << c.row;
    EXPECT_EQ(r->minRPM, c.minRPM) << c.row;
    EXPECT_EQ(r->maxRPM, c.maxRPM) << c.row;
    EXPECT_EQ(r->maxTorque, c.maxTorque) << c.row;
    EXPECT_EQ(r->shiftDownRPM, c.down) << c.row;
    EXPECT_EQ(r->shiftUpRPM, c.up) << c.row;
  }
  // The shift points are tied to the top revs in each row: row 0 has 5500 - 4000 = 1500 and 5500 -
  // 1000 = 4500. This also covers the rows not spelt out above.
  for (int row = 0; row <= 10; ++row) {
    const auto r = truck_row(row);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->shiftDownRPM, r->maxRPM - 4000) << row;
    EXPECT_EQ(r->shiftUpRPM, r->maxRPM - 1000) << row;
  }
  for (int row : {-1, 11, 1000}) EXPECT_FALSE(truck_row(row)) << row;
}

TEST(OlderEngine, TorqueCurveAndNoForceAtOrAboveMaxRPM) {
  // Half torque at zero and at top revs, full torque midway between them.
  EXPECT_FLOAT_EQ(torque_curve(0, 6000), 0.5f);
  EXPECT_FLOAT_EQ(torque_curve(6000, 6000), 0.5f);
  EXPECT_FLOAT_EQ(torque_curve(3000, 6000), 1.0f);
  const EngineTune t = row_tune(0);
  struct Case {
    float wheelRPM;
    bool force;
  };
  // Gear 1: engine rpm = wheel rpm x 2.66 x 3.4.
  const Case cases[] = {
      {0, true}, {500, true}, {5499.0f / 9.044f, true}, {5500.0f / 9.044f + 0.01f, false}, {2000, false}};
  for (const Case& c : cases) {
    // A new state for each case, because `calc_engine` writes the engine revs and the gas back
    // into it. At 9.044 engine turns per wheel turn, a wheel rpm of about 608 stays just below
    // 5500 and gives force; the extra 0.01 in the fourth case puts it above the limit despite
    // rounding.
    DriveState s;
    s.onGround = true;
    s.motor = 1;
    s.wheelRPM = c.wheelRPM;
    const float f = calc_engine(s, t, 0.02f, false);
    EXPECT_EQ(f > 0, c.force) << c.wheelRPM;
    // Wheels at rest would mean engine revs of 0; the engine is held at its idle of 1000 instead.
    EXPECT_GE(s.engineRPM, 1000) << c.wheelRPM;
  }
  // The full force at idle: ratio x final / radius x curve x torque.
  DriveState s;
  s.onGround = true;
  s.motor = 1;
  // The total ratio 9.044 over the radius 0.45 is about 20.1, which times 1400 makes about 28137
  // before the curve. The curve's factor comes from `torque_curve` itself, so this checks the
  // product and not the curve's shape.
  EXPECT_NEAR(calc_engine(s, t, 0.02f, false), 2.66f * 3.4f / 0.45f * torque_curve(1000, 5500) * 1400, 0.5f);
  // Any brake lifts the gas.
  s.brake = 0.2f;
  EXPECT_FLOAT_EQ(calc_engine(s, t, 0.02f, false), 0);
  // The gas is cleared in the state, not just left out of the force, so a caller has to set
  // `motor` again before the next step.
  EXPECT_FLOAT_EQ(s.motor, 0);
}

TEST(OlderEngine, AirborneRevsRiseWithGasAndFallToIdle) {
  const EngineTune t = row_tune(0);
  DriveState s;
  s.engineRPM = 3000;
  s.motor = 1;
  EXPECT_FLOAT_EQ(calc_engine(s, t, 0.02f), 0);
  // One step of 0.02 s adds 350. At that rate the way from 1000 to 5500 takes 13 steps, so the
  // loops of 100 run well into the limits and exact equality can be asked for.
  EXPECT_NEAR(s.engineRPM, 3350, 0.01f);
  s.motor = 0;
  for (int i = 0; i < 100; ++i) calc_engine(s, t, 0.02f);
  EXPECT_FLOAT_EQ(s.engineRPM, 1000);
  s.motor = 1;
  for (int i = 0; i < 100; ++i) calc_engine(s, t, 0.02f);
  EXPECT_FLOAT_EQ(s.engineRPM, 5500);
  // Without gas the pitch is 0.5 plus 0.8 times the share of top revs, here about 0.645.
  EXPECT_NEAR(engine_pitch(0, 1000, 5500), 0.5f + 0.8f * 1000 / 5500, 1e-6f);
  EXPECT_NEAR(engine_volume(1, 5500, 5500), 1.5f, 1e-6f);
}

TEST(OlderGearbox, ShiftsAtTheThresholdsAndNonePastFour) {
  const EngineTune t = row_tune(0);  // down 1500, up 4500
  struct Case {
    int gear;
    float rpm;
    int after;
  };
  // Both thresholds are exclusive: 4500 and 1500 keep the gear, 4501 and 1499 change it. A call
  // moves one gear at most, so gear 4 at 1000 goes to 3. Gear 1 does not drop into gear 0, which
  // is reverse, and reverse does not shift up however high the revs.
  const Case cases[] = {{1, 4500, 1}, {1, 4501, 2}, {3, 4600, 4}, {4, 9000, 4}, {2, 1500, 2},
                        {2, 1499, 1}, {1, 100, 1},  {0, 9000, 0}, {4, 1000, 3}};
  for (const Case& c : cases) {
    DriveState s;
    s.gear = c.gear;
    s.engineRPM = c.rpm;
    automatic_transmission(s, t);
    EXPECT_EQ(s.gear, c.after) << c.gear << " at " << c.rpm;
  }
}

TEST(OlderForces, BrakeAtAStandstillReversesAndDrivesBackwards) {
  const EngineTune t = row_tune(0);
  DriveState s;
  s.onGround = true;
  s.brake = 1;
  // Forward axis +z: the drive direction is -z, so backwards is +z.
  const GroundStep g = handle_physics(s, t, Vec3(0), Vec3(0, 0, 1), 1000, 0.02f);
  // At a standstill the brake becomes the throttle. The step swaps the two inputs inside the state
  // and selects gear 0, so a caller that set `brake` to 1 reads back `motor` 1 and `brake` 0.
  EXPECT_EQ(s.gear, 0);
  EXPECT_FLOAT_EQ(s.motor, 1);
  EXPECT_FLOAT_EQ(s.brake, 0);
  EXPECT_GT(g.force.z, 10000);
  // Gas while reversing slowly brings gear 1 back.
  DriveState r;
  r.onGround = true;
  r.gear = 0;
  r.motor = 1;
  // The truck still rolls backwards at 0.2 here, so a full stop is not needed before the gas
  // brings the forward gear back.
  handle_physics(r, t, Vec3(0, 0, 0.2f), Vec3(0, 0, 1), 1000, 0.02f);
  EXPECT_EQ(r.gear, 1);
  // Braking while rolling forward fast stays in gear and pushes against the motion.
  DriveState b;
  b.onGround = true;
  b.brake = 1;
  const GroundStep gb = handle_physics(b, t, Vec3(0, 0, -10), Vec3(0, 0, 1), 1000, 0.02f);
  EXPECT_EQ(b.gear, 1);
  // 10000 is the mass of 1000 times a deceleration of 10, pointing along +z against the motion
  // along -z.
  EXPECT_NEAR(gb.force.z, 10000, 1);
  EXPECT_FLOAT_EQ(b.rev, 1);
}

TEST(OlderForces, CorneringForceAndSlipForGivenVelocities) {
  const EngineTune t = row_tune(0);
  struct Case {
    Vec3 v;
    float steer;
    Vec3 force;
    float slip;
    float rev;
  };
  // 5 sideways; with 8.66 along -z this makes a speed of 10 pointing 30 degrees off the axis, the
  // line of full steer in the last case.
  const float side30 = 10.0f * std::sin(30 * engine::math::kDeg2Rad);
  // The force turns the velocity towards the steered line at unchanged speed. First case: speed
  // 10.4403, wanted (0, 0, -10.4403), error (-3, 0, -0.4403), times the mass of 1000. Slip is the
  // error's length over 10, cubed: 0.3032 cubed is about 0.028. Second case: the error (-20, 0,
  // -20) is 28.3 long and is cut to 10, so both parts become 7071 and slip is 1.
  const Case cases[] = {
      {{3, 0, -10}, 0, {-3000, 0, -440.3065f}, std::pow(std::sqrt(9 + 0.4403065f * 0.4403065f) / 10, 3.0f), 1},
      {{20, 0, 0}, 0, {-7071.07f, 0, -7071.07f}, 1, 1},
      {{0, 0, 10}, 0, {0, 0, 0}, 0, -1},  // rolling backwards straight: no side error
      {{-side30, 0, -10 * std::cos(30 * engine::math::kDeg2Rad)}, 1, {0, 0, 0}, 0, 1},  // on the steered line
  };
  for (const Case& c : cases) {
    DriveState s;
    s.onGround = true;
    s.steer = c.steer;
    s.wheelRPM = 0;
    const GroundStep g = handle_physics(s, t, c.v, Vec3(0, 0, 1), 1000, 0.02f);
    EXPECT_NEAR(g.force.x, c.force.x, 1) << c.v.x << "," << c.v.z;
    EXPECT_NEAR(g.force.z, c.force.z, 1) << c.v.x << "," << c.v.z;
    EXPECT_NEAR(s.cornerSlip, c.slip, 1e-4f) << c.v.x << "," << c.v.z;
    EXPECT_FLOAT_EQ(s.rev, c.rev);
    // Wheel revs follow the whole speed, sideways part included, and replace the 0 set above:
    // 10.44 gives about 313.
    EXPECT_FLOAT_EQ(s.wheelRPM, engine::math::magnitude(c.v) * 30);
  }
}

TEST(OlderSteering, YawRateApproachesItsTargetWithinTheLimit) {
  const EngineTune t = row_tune(0);
  struct Case {
    Vec3 v;
    float steer, handbrake, start;
    int steps;
    float expect;
  };
  // About 1.995, the speed factor of the target at speed 10, so the second case settles near
  // 0.01995.
  const float p10 = std::pow(10.0f, 0.3f);
  // The first step adds about 0.0007, so 200 steps are ample to settle. At speed 200 the same
  // formula would ask for about 0.049, but at full slip the rate is held at 2 x 0.02 x 0.3 =
  // 0.012. The crawling case starts at 0.01 to show an existing turn dying away to 0.
  const Case cases[] = {
      {{0, 0, -10}, 1, 0, 0, 1, (15.0f / 21 + 1) * 0.02f * 0.02f},  // one rate-of-change step
      {{0, 0, -10}, 1, 0, 0, 200, 0.02f * p10 * 0.5f},              // settles on the target
      {{0, 0, -10}, -1, 0, 0, 200, -0.02f * p10 * 0.5f},
      {{0, 0, -0.05f}, 1, 0, 0.01f, 200, 0},                  // too slow to steer
      {{0, 0, -200}, 1, 0, 0, 2000, 2 * 0.02f * (1 - 0.7f)},  // held at the limit, full slip
      {{0, 0, -10}, 1, 1, 0, 400, 5 * 0.02f * p10 * 0.5f},    // the handbrake's fivefold
  };
  for (const Case& c : cases) {
    DriveState s;
    s.onGround = true;
    s.steerVelo = c.start;
    GroundStep g;
    for (int i = 0; i < c.steps; ++i) {
      // The inputs are given anew before each step, while `steerVelo` stays in the state and
      // builds up from step to step.
      s.steer = c.steer;
      s.handbrake = c.handbrake;
      g = handle_physics(s, t, c.v, Vec3(0, 0, 1), 1000, 0.02f);
    }
    EXPECT_NEAR(s.steerVelo, c.expect, 1e-5f) << c.v.z << " steer " << c.steer;
    // The state holds radians and the result degrees; 57.29578 is the number of degrees in a
    // radian.
    EXPECT_NEAR(g.yaw_degrees, s.steerVelo * 57.29578f, 1e-4f);
  }
}

TEST(OlderSteering, RandomInputsKeepTheYawRateWithinItsBound) {
  engine::random::seed(7);
  const EngineTune t = row_tune(3);
  DriveState s;
  s.onGround = true;
  for (int i = 0; i < 2000; ++i) {
    s.steer = engine::random::range(-1.0f, 1.0f);
    s.handbrake = engine::random::value() < 0.2f ? 1.0f : 0.0f;
    const Vec3 v(engine::random::range(-30.0f, 30.0f), 0, engine::random::range(-60.0f, 60.0f));
    handle_physics(s, t, v, Vec3(0, 0, 1), 1000, 0.02f);
    // The bound is 0.2: the limit of 2 x 0.02 times the handbrake's five, with a little slack for
    // float rounding. One state runs through the 2000 steps, so releasing the handbrake in
    // mid-turn and sudden changes of direction are covered as well.
    EXPECT_LE(std::fabs(s.steerVelo), 5 * 2 * 0.02f + 1e-6f);
    EXPECT_GE(s.cornerSlip, 0);
    EXPECT_LE(s.cornerSlip, 1);
  }
}

TEST(OlderTilt, OnlyAboveTheThresholdAndInTheAir) {
  struct Case {
    float tilt;
    bool onGround;
    std::optional<float> pitch;
  };
  // A tilt of 0.2 becomes a pitch of 1, five times as much. The empty result differs from a pitch
  // of 0: it means there is no turn to apply, here for a tilt that is too small, a negative one,
  // or a truck on the ground.
  const Case cases[] = {
      {0.01f, false, std::nullopt}, {-0.5f, false, std::nullopt}, {0.2f, false, 1.0f}, {0.2f, true, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(air_pitch(c.tilt, c.onGround), c.pitch) << c.tilt;
}

TEST(OlderClock, RollsOverAndCountsHours) {
  Clock c;
  struct Step {
    float elapsed;
    int seconds, minutes, hours;
  };
  // One clock runs through the steps in order, as it counts minutes while they pass. At 60.4 the
  // seconds read 60 with the minute already counted; the next step starts them again from 0.
  const Step steps[] = {{0.01f, 0, 0, 0}, {59.99f, 59, 0, 0}, {60.4f, 60, 1, 0}, {60.42f, 0, 1, 0}, {65.2f, 5, 1, 0}};
  for (const Step& s : steps) {
    clock_step(c, s.elapsed);
    EXPECT_EQ(c.seconds, s.seconds) << s.elapsed;
    EXPECT_EQ(c.minutes, s.minutes) << s.elapsed;
    EXPECT_EQ(c.hours, s.hours) << s.elapsed;
  }
  // The sixtieth minute starts the hours.
  Clock h{59, 59, 0};
  // Started at 59:59. The step past 3600 leaves the seconds at 60 while the minutes are already 0
  // and the hour is 1, so code reading the clock must expect a 60 at the turn.
  clock_step(h, 3600.02f);
  EXPECT_EQ(h.seconds, 60);
  EXPECT_EQ(h.minutes, 0);
  EXPECT_EQ(h.hours, 1);
}

TEST(OlderFinish, BonusMyvalueAndStars) {
  struct Case {
    int carsleft, cars;
    Clock clock;
    int bonus, myvalue, stars;
  };
  // The bonus is 100000 times the whole-number share over the seconds, fraction dropped, so 65
  // seconds give 1538. At the roll-over {60, 1} counts as 60 seconds, not 120. Nine of ten is a
  // share of 0 and earns no bonus, though `myvalue` still reads 90. Three stars need exactly 100:
  // 110 and 220 get two, as does 94, and 93 gets one. No cars or no seconds give a bonus of 0.
  const Case cases[] = {
      {10, 10, {20, 0, 0}, 5000, 100, 3}, {10, 10, {5, 1, 0}, 1538, 100, 3},  // 1:05 divides by 65
      {10, 10, {60, 1, 0}, 1666, 100, 3},                                     // the roll-over step
      {9, 10, {20, 0, 0}, 0, 90, 1},      {11, 10, {20, 0, 0}, 5000, 110, 2}, {22, 10, {20, 0, 0}, 10000, 220, 2},
      {94, 100, {20, 0, 0}, 0, 94, 2},    {93, 100, {20, 0, 0}, 0, 93, 1},    {99, 100, {20, 0, 0}, 0, 99, 2},
      {5, 0, {20, 0, 0}, 0, 0, 1},        {10, 10, {0, 0, 0}, 0, 100, 3},
  };
  for (const Case& c : cases) {
    const Grade g = finish_grade(c.carsleft, c.cars, c.clock);
    EXPECT_EQ(g.bonus, c.bonus) << c.carsleft << "/" << c.cars << " at " << c.clock.minutes << ":" << c.clock.seconds;
    EXPECT_EQ(g.myvalue, c.myvalue) << c.carsleft << "/" << c.cars;
    EXPECT_EQ(g.stars, c.stars) << c.carsleft << "/" << c.cars;
  }
}

TEST(OlderAirborne, DueOnlyHighFlyingPastTheWaitAndAfterAWheelDown) {
  struct Case {
    float height;
    bool flying;
    float now, nextFire;
    bool flue, due;
  };
  // The first row meets each condition and the others spoil one apiece: a height just under 10,
  // not flying, a `now` that only equals `nextFire`, and `flue` false.
  const Case cases[] = {{10, true, 5, 4, true, true},
                        {9.99f, true, 5, 4, true, false},
                        {12, false, 5, 4, true, false},
                        {12, true, 4, 4, true, false},
                        {12, true, 5, 4, false, false}};
  for (const Case& c : cases) EXPECT_EQ(airborne_due(c.height, c.flying, c.now, c.nextFire, c.flue), c.due) << c.height;
  EXPECT_EQ(airborne_pay(10), 300);
  // 30 for each unit of height with the fraction dropped: 12.34 x 30 = 370.2 pays 370.
  EXPECT_EQ(airborne_pay(12.34f), 370);
}

TEST(OlderRules, TippedRangeAndLevelNumbers) {
  // Both ends are exclusive: exactly 80 or 280 does not count as tipped, 80.1 and 279.9 do.
  const std::pair<float, bool> rolls[] = {{0, false},     {80, false},  {80.1f, true}, {180, true},
                                          {279.9f, true}, {280, false}, {350, false}};
  for (const auto& [roll, t] : rolls) EXPECT_EQ(tipped(roll), t) << roll;
  // The number follows a fixed `Scene0`, so level ten is `Scene010` and `Scene10` has none. 21 is
  // accepted and 22 is not, and text after the number gives no level.
  const std::pair<const char*, std::optional<int>> names[] = {{"Scene01", 1},
                                                              {"Scene09", 9},
                                                              {"Scene010", 10},
                                                              {"Scene021", 21},
                                                              {"Scene10", std::nullopt},
                                                              {"Scene022", std::nullopt},
                                                              {"Scene01Tether", std::nullopt},
                                                              {"", std::nullopt}};
  for (const auto& [name, n] : names) EXPECT_EQ(level_number(name), n) << name;
}

TEST(ReplicaText, SevenNumbersPoseTheReplica) {
  const auto d = parse_drivervalue("0,2.5,100,0,12,0,1");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->position, Vec3(kReplicaLaneX, 2.5f, 100));
  EXPECT_EQ(d->velocity, Vec3(0, 0, 12));
  EXPECT_FLOAT_EQ(d->rotation.w, 1);
  EXPECT_FLOAT_EQ(d->rotation.x, 0);
  // Distinct numbers show the order of the fields: vertical speed, height, z, rotation x, speed
  // along z, rotation z, rotation w. The position's x comes from the lane constant and sideways
  // speed is 0. Spaces around a number are accepted. 0.6 and 0.8 already form a unit rotation, so
  // scaling to length 1 would leave them unchanged.
  const auto s = parse_drivervalue(" -1.5 , 3 ,-20, 0.6 ,4, 0 , 0.8 ");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->position, Vec3(kReplicaLaneX, 3, -20));
  EXPECT_EQ(s->velocity, Vec3(0, -1.5f, 4));
  EXPECT_NEAR(s->rotation.x, 0.6f, 1e-6f);
  EXPECT_NEAR(s->rotation.w, 0.8f, 1e-6f);
  // x, z and w all 0 reads as upright.
  const auto z = parse_drivervalue("0,1,2,0,0,0,0");
  ASSERT_TRUE(z);
  EXPECT_FLOAT_EQ(z->rotation.w, 1);
}

TEST(ReplicaText, AnythingButSevenFiniteNumbersHasNoValue) {
  // Besides wrong counts and words, the list holds forms that common number parsers accept: `nan`,
  // `inf` and hexadecimal. 1e39 is beyond a float's range of about 3.4e38. A decimal comma splits
  // one number into two and makes eight fields. One bad field refuses the whole text, so no
  // partial pose comes back.
  const char* bad[] = {"0,2.5,100,0,12,0",      "0,2.5,100,0,12,0,1,5",
                       "0,2.5,,0,12,0,1",       "0,2.5,100,0,12,0,",
                       "0,2.5,far,0,12,0,1",    "0,2.5,nan,0,12,0,1",
                       "0,2.5,inf,0,12,0,1",    "0,2.5,1e39,0,12,0,1",
                       "0,2.5,100,0,12,0,1x",   "",
                       "0;2.5;100;0;12;0;1",    "0,2,5,100,0,12,0,1",
                       "0,2.5,100,0,12,0,-inf", "0,2.5,100,0x1,12,0,1"};
  for (const char* t : bad) EXPECT_FALSE(parse_drivervalue(t)) << t;
}

struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(ReplicaText, PointDecimalsUnderACommaLocale) {
  // The new locale takes ownership of the facet, which is why nothing deletes it here.
  const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  const auto d = parse_drivervalue("0,2.5,100,0,12,0,1");
  const auto m = parse_mycars("3.9");
  // Put back before the checks, since a failed ASSERT returns at once and would leave the comma in
  // force for later tests.
  std::locale::global(before);
  ASSERT_TRUE(d);
  EXPECT_FLOAT_EQ(d->position.y, 2.5f);
  EXPECT_EQ(m, 3);
}

TEST(ReplicaText, MyCarsTakesAFiniteNumbersIntegerPart) {
  // The fraction is cut, not rounded, so 3.9 is 3. The range is not checked here: -1 comes through
  // as a value, and it is `truck_row` that has no row for it.
  const std::pair<const char*, std::optional<int>> cases[] = {{"3.9", 3},
                                                              {"11", 11},
                                                              {"-1", -1},
                                                              {" 7 ", 7},
                                                              {"0", 0},
                                                              {"x", std::nullopt},
                                                              {"", std::nullopt},
                                                              {"nan", std::nullopt},
                                                              {"1e39", std::nullopt},
                                                              {"3,9", std::nullopt}};
  for (const auto& [text, row] : cases) EXPECT_EQ(parse_mycars(text), row) << text;
}

TEST(RoomRatings, OwnRatingAndDifficultyBands) {
  // Numbers 10 to 14 share 820. A missing number, and those just outside 0 to 14, fall back to
  // 250.
  const std::pair<std::optional<int>, int> own[] = {{std::nullopt, 250}, {0, 600},  {9, 800}, {10, 820},
                                                    {14, 820},           {15, 250}, {-1, 250}};
  for (const auto& [patrol, rating] : own) EXPECT_EQ(own_rating(patrol), rating) << patrol.value_or(-99);
  struct Case {
    int opponent;
    const char* word;
    engine::Color colour;
  };
  // The word depends on the opponent's lead over 800: 49 is Challenging, 50 Hard, 100 and 149 Very
  // Hard, 150 and 4200 Impossible. 850, 900 and 950 show that a boundary belongs to the harder
  // band.
  const Case cases[] = {{849, "Challenging", {1, 0, 1}},
                        {850, "Hard", engine::Color::yellow()},
                        {900, "Very Hard", {0, 1, 1}},
                        {949, "Very Hard", {0, 1, 1}},
                        {950, "Impossible", engine::Color::red()},
                        {5000, "Impossible", engine::Color::red()}};
  for (const Case& c : cases) {
    const auto d = difficulty(800, c.opponent);
    ASSERT_TRUE(d) << c.opponent;
    // `word` is a C string, so its text is compared; plain equality would compare addresses.
    EXPECT_STREQ(d->word, c.word);
    EXPECT_EQ(d->colour, c.colour) << c.opponent;
  }
  // An equal or weaker opponent gets no word and no colour, so a caller has to test the result
  // before using it.
  for (int opponent : {800, 700, -5}) EXPECT_FALSE(difficulty(800, opponent)) << opponent;
}

}  // namespace
}  // namespace game::older
