/*
 * Builds the bodies of trucks, parked cars and buses from coloured boxes, wedges, cylinders and
 * flat panels. A fixed table holds each truck's colours, wheel size and wheel places; the truck
 * builder reads one row, lays down the shared chassis and then adds that truck's own parts in a
 * switch. The front is at positive z and heights count up from the ground at y = 0. Truck meshes
 * contain no wheels, only the spec says where they go, while cars can have theirs built in. Each
 * request builds a new mesh.
 */
#include "game/assets/vehicles.hpp"

#include <algorithm>

namespace game::assets {
namespace {

const Color kGlass(0.08f, 0.12f, 0.16f);
const Color kBlack(0.07f, 0.07f, 0.08f);
const Color kChrome(0.8f, 0.8f, 0.82f);
const Color kHeadlight(1.0f, 0.97f, 0.8f);
const Color kTaillight(0.85f, 0.05f, 0.05f);

// Scales the colour only and leaves alpha alone; nothing is clamped, so keep `k` at or below 1.
Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Wheel centres lie one radius up, so the tyres touch y = 0. The two wheels of an axle must stay
// next to each other in the list, because `chassis` finds axles by comparing neighbours.
std::vector<Vec3> four(float track, float front, float rear, float r) {
  return {{-track, r, front}, {track, r, front}, {-track, r, rear}, {track, r, rear}};
}

// The table is filled once, on the first call, and lives until the program ends, so references
// into it stay valid. Each row states the wheel radius twice, as its own field and in the wheel
// positions; the two must agree, or the axle beams miss the wheel centres.
const std::array<TruckSpec, kTruckCount>& specs() {
  static const std::array<TruckSpec, kTruckCount> s = [] {
    std::array<TruckSpec, kTruckCount> a{};
    a[0] = {"Bandit", Color(0.80f, 0.08f, 0.07f), kBlack, 0.80f, 0.65f, four(1.15f, 1.55f, -1.45f, 0.80f)};
    a[1] = {"Bison", Color(0.55f, 0.32f, 0.12f),    Color(0.95f, 0.75f, 0.2f), 0.88f,
            0.75f,   four(1.3f, 1.6f, -1.6f, 0.88f)};
    a[2] = {"Hound", Color(0.12f, 0.30f, 0.80f),     Color(0.9f, 0.9f, 0.95f), 0.75f,
            0.6f,    four(1.1f, 1.75f, -1.4f, 0.75f)};
    a[3] = {"Tiger", Color(0.95f, 0.50f, 0.05f), kBlack, 0.80f, 0.65f, four(1.15f, 1.5f, -1.5f, 0.80f)};
    a[4] = {"Comet", Color(0.55f, 0.85f, 0.90f),    Color(0.15f, 0.15f, 0.35f), 0.78f,
            0.62f,   four(1.1f, 1.6f, -1.5f, 0.78f)};
    a[5] = {"Missile", Color(0.95f, 0.85f, 0.10f),    Color(0.2f, 0.2f, 0.2f), 0.78f,
            0.6f,      four(1.1f, 1.9f, -1.5f, 0.78f)};
    // Three axles instead of two, so the six positions are written out, still in pairs from front
    // to rear.
    a[6] = {"Semi",
            Color(0.95f, 0.95f, 0.92f),
            Color(0.10f, 0.50f, 0.25f),
            0.78f,
            0.6f,
            {{-1.2f, 0.78f, 2.1f},
             {1.2f, 0.78f, 2.1f},
             {-1.2f, 0.78f, -0.9f},
             {1.2f, 0.78f, -0.9f},
             {-1.2f, 0.78f, -2.5f},
             {1.2f, 0.78f, -2.5f}}};
    a[7] = {"Blaze", Color(0.75f, 0.05f, 0.12f),       Color(1.0f, 0.55f, 0.05f), 0.82f,
            0.7f,    four(1.15f, 1.55f, -1.45f, 0.82f)};
    a[8] = {"Van", Color(0.20f, 0.62f, 0.60f),     Color(0.95f, 0.95f, 0.95f), 0.78f,
            0.6f,  four(1.15f, 1.6f, -1.6f, 0.78f)};
    a[9] = {"Truck", Color(0.96f, 0.76f, 0.08f),     Color(0.25f, 0.25f, 0.27f), 0.85f,
            0.72f,   four(1.25f, 1.8f, -1.6f, 0.85f)};
    a[10] = {"RockCrawler", Color(0.25f, 0.55f, 0.15f),     Color(0.15f, 0.15f, 0.15f), 0.90f,
             0.7f,          four(1.05f, 1.4f, -1.4f, 0.90f)};
    a[11] = {"UAV", Color(0.22f, 0.22f, 0.26f),     Color(0.60f, 0.20f, 0.85f), 0.76f,
             0.62f, four(1.25f, 1.5f, -1.5f, 0.76f)};
    a[12] = {"Baja", Color(0.85f, 0.72f, 0.50f),      Color(0.85f, 0.25f, 0.10f), 0.74f,
             0.6f,   four(1.1f, 1.45f, -1.35f, 0.74f)};
    return a;
  }();
  return s;
}

// The frame rails and axle beams every truck stands on.
void chassis(MeshBuilder& b, const TruckSpec& s, float length) {
  const float y = s.wheel_radius;
  b.box({-0.45f, y, 0}, Vec3(0.18f, 0.22f, length), kBlack);
  b.box({0.45f, y, 0}, Vec3(0.18f, 0.22f, length), kBlack);
  // Starts at a z that no wheel has, so the first wheel gets its beam. The second wheel of a pair
  // repeats the z and is skipped, which gives four wheels two beams and the Semi three.
  float last_z = 1e9f;
  for (const Vec3& w : s.wheels) {
    if (w.z == last_z) continue;
    last_z = w.z;
    // The beam ends at the inner faces of the tyres: for the Bandit 2 × 1.15 - 0.65 = 1.65. It is
    // measured from one wheel, so the pair must be symmetric about x = 0.
    b.box({0, y, w.z}, Vec3(2 * std::abs(w.x) - s.wheel_width, 0.16f, 0.16f), shade(kChrome, 0.6f));
  }
}

// A pickup body: hood, cab with windows, bed. z positions of the cab's front and back.
void pickup(MeshBuilder& b, const TruckSpec& s, float base_y, float length, float width, float cab_front,
            float cab_back, float cab_height, float hood_height) {
  const float front = length * 0.5f, back = -length * 0.5f;
  // Lower body along the whole length.
  b.box({0, base_y + hood_height * 0.5f, (front + back) * 0.5f}, Vec3(width, hood_height, length), s.paint);
  // Cab.
  const float cab_len = cab_front - cab_back;
  // The cab stands on top of the lower body, slightly narrower and darker so that the edge between
  // them shows.
  b.box({0, base_y + hood_height + cab_height * 0.5f, (cab_front + cab_back) * 0.5f},
        Vec3(width * 0.92f, cab_height, cab_len), shade(s.paint, 0.95f));
  // Windscreen, side and back windows.
  b.box({0, base_y + hood_height + cab_height * 0.55f, cab_front + 0.01f}, Vec3(width * 0.8f, cab_height * 0.6f, 0.04f),
        kGlass);
  // The pane is 0.04 thick and centred 0.01 outside the cab, so it sinks 0.01 into the wall and
  // stands 0.03 proud. Flush faces would flicker against each other.
  b.box({0, base_y + hood_height + cab_height * 0.55f, cab_back - 0.01f}, Vec3(width * 0.7f, cab_height * 0.45f, 0.04f),
        kGlass);
  for (int side = -1; side <= 1; side += 2)
    b.box({side * width * 0.465f, base_y + hood_height + cab_height * 0.55f, (cab_front + cab_back) * 0.5f},
          Vec3(0.04f, cab_height * 0.5f, cab_len * 0.8f), kGlass);
  // Lights and bumpers.
  for (int side = -1; side <= 1; side += 2) {
    b.box({side * width * 0.35f, base_y + hood_height * 0.6f, front + 0.02f}, Vec3(0.3f, 0.15f, 0.05f), kHeadlight);
    b.box({side * width * 0.4f, base_y + hood_height * 0.6f, back - 0.02f}, Vec3(0.25f, 0.15f, 0.05f), kTaillight);
  }
  b.box({0, base_y + 0.1f, front + 0.12f}, Vec3(width * 1.02f, 0.22f, 0.2f), s.accent);
  b.box({0, base_y + 0.1f, back - 0.12f}, Vec3(width * 1.02f, 0.22f, 0.2f), s.accent);
}

// The index goes into the table unchecked, so `truck_body` clamps it before calling.
MeshPtr make_truck(int index) {
  const TruckSpec& s = specs()[static_cast<std::size_t>(index)];
  MeshBuilder b;
  const float r = s.wheel_radius;
  // Heights in the cases below are offsets from this one, so a larger wheel lifts the whole body.
  // A radius of 0.80 puts the Bandit's underside at 1.0.
  const float base = r * 1.25f;  // the body sits above the axles, as monster trucks do
  switch (index) {
    case 0:  // Bandit: the classic pickup with a roll bar in the bed.
      chassis(b, s, 4.0f);
      pickup(b, s, base, 4.2f, 2.1f, 0.6f, -0.6f, 0.75f, 0.6f);
      // The posts run from the top of the bed at 0.6 up to 1.1 above the base, level with the top
      // of this bar.
      b.box({0, base + 1.05f, -1.2f}, Vec3(1.9f, 0.1f, 0.1f), s.accent);
      for (int side = -1; side <= 1; side += 2)
        b.box({side * 0.9f, base + 0.85f, -1.2f}, Vec3(0.1f, 0.5f, 0.1f), s.accent);
      break;
    case 1:  // Bison: wide and tall, with a bull bar and a roof light bar.
      chassis(b, s, 4.2f);
      pickup(b, s, base, 4.4f, 2.4f, 0.9f, -0.5f, 0.9f, 0.75f);
      b.box({0, base + 0.55f, 2.45f}, Vec3(2.0f, 0.7f, 0.12f), s.accent);
      // The roof is at 0.75 + 0.9 = 1.65 and the bar's underside at 1.66. Changing the cab or hood
      // height in the call above means moving bar and lamps too.
      b.box({0, base + 1.72f, 0.2f}, Vec3(1.6f, 0.12f, 0.25f), s.accent);
      for (int i = -2; i <= 2; ++i) b.box({i * 0.3f, base + 1.72f, 0.34f}, Vec3(0.18f, 0.09f, 0.04f), kHeadlight);
      break;
    case 2:  // Hound: low and long with a long hood and racing stripes.
      chassis(b, s, 4.4f);
      pickup(b, s, base, 4.7f, 2.0f, -0.1f, -1.1f, 0.6f, 0.5f);
      // Centred 0.01 above the 0.5 high hood, the strips rest on it. They run on back through the
      // cab, where they are hidden.
      for (int side = -1; side <= 1; side += 2)
        b.box({side * 0.25f, base + 0.51f, 0.6f}, Vec3(0.2f, 0.02f, 3.4f), s.accent);
      break;
    case 3:  // Tiger: orange with black stripes down the sides.
      chassis(b, s, 4.0f);
      pickup(b, s, base, 4.2f, 2.1f, 0.5f, -0.7f, 0.7f, 0.6f);
      // Six stripes a side, from z = -1.6 to 1.65. The body's half width is 1.05, so at 1.06 they
      // stay half sunk in the paint.
      for (int i = 0; i < 6; ++i)
        for (int side = -1; side <= 1; side += 2)
          b.box({side * 1.06f, base + 0.35f, -1.6f + i * 0.65f}, Vec3(0.03f, 0.45f, 0.16f), s.accent, Vec3(25, 0, 0));
      break;
    case 4:  // Comet: a sloped nose and a tall rear wing.
      chassis(b, s, 4.0f);
      pickup(b, s, base, 4.0f, 2.0f, 0.3f, -0.7f, 0.65f, 0.5f);
      b.wedge({0, base + 0.5f, 1.35f}, 1.95f, 1.3f, 0.3f, s.paint, Vec3(0, 180, 0));
      for (int side = -1; side <= 1; side += 2)
        b.box({side * 0.7f, base + 1.0f, -1.85f}, Vec3(0.08f, 0.9f, 0.15f), s.accent);
      b.box({0, base + 1.5f, -1.9f}, Vec3(2.2f, 0.08f, 0.55f), s.accent);
      break;
    case 5:  // Missile: a pointed nose cone and tail fins.
      chassis(b, s, 4.2f);
      b.box({0, base + 0.45f, -0.4f}, Vec3(1.7f, 0.9f, 3.0f), s.paint);
      // The hull ends at z = 1.1, and the nose, 1.6 long and centred on 1.9, begins exactly there.
      // Move one and the other must follow.
      b.wedge({0, base, 1.9f}, 1.7f, 1.6f, 0.9f, s.paint, Vec3(0, 180, 0));
      b.cylinder({0, base + 0.45f, 2.4f}, 0.22f, 1.2f, s.accent, Vec3(90, 0, 0));
      b.box({0, base + 1.0f, -0.2f}, Vec3(1.2f, 0.35f, 1.0f), kGlass);
      for (int side = -1; side <= 1; side += 2)
        b.box({side * 0.95f, base + 0.9f, -1.7f}, Vec3(0.6f, 0.06f, 0.6f), s.accent);
      b.box({0, base + 1.25f, -1.7f}, Vec3(0.06f, 0.7f, 0.6f), s.accent);
      break;
    case 6:  // Semi: a tall cab over the front axle, exhaust stacks, and a fifth-wheel deck.
      chassis(b, s, 5.6f);
      b.box({0, base + 0.9f, 1.8f}, Vec3(2.4f, 1.8f, 1.9f), s.paint);
      b.box({0, base + 1.2f, 2.76f}, Vec3(2.0f, 0.7f, 0.04f), kGlass);
      b.box({0, base + 0.35f, 2.8f}, Vec3(1.6f, 0.6f, 0.06f), kChrome);
      b.box({0, base + 0.2f, -1.5f}, Vec3(2.2f, 0.25f, 3.6f), s.accent);
      for (int side = -1; side <= 1; side += 2) {
        // The stacks stand just behind the cab, whose back is at z = 0.85, and rise from 1.1 to
        // 2.7, which is 0.9 above its roof.
        b.cylinder({side * 1.05f, base + 1.9f, 0.7f}, 0.1f, 1.6f, kChrome);
        b.box({side * 1.0f, base + 0.35f, 3.02f}, Vec3(0.35f, 0.2f, 0.05f), kHeadlight);
        b.box({side * 1.2f, base + 0.3f, 0.2f}, Vec3(0.2f, 0.5f, 0.8f), kChrome);  // fuel tanks
      }
      break;
    case 7:  // Blaze: a hot rod with an engine sticking out of the hood and side pipes.
      chassis(b, s, 4.0f);
      pickup(b, s, base, 4.0f, 2.0f, 0.2f, -0.8f, 0.65f, 0.55f);
      // The block's underside is at 0.55, the hood height passed above, and the scoop starts at
      // 1.05 where the block ends.
      b.box({0, base + 0.8f, 1.2f}, Vec3(0.8f, 0.5f, 0.9f), kChrome);
      b.box({0, base + 1.15f, 1.2f}, Vec3(0.6f, 0.2f, 0.5f), s.accent);
      for (int side = -1; side <= 1; side += 2) {
        b.cylinder({side * 1.1f, base + 0.2f, 0.0f}, 0.09f, 3.0f, kChrome, Vec3(90, 0, 0));
        b.wedge({side * 1.01f, base + 0.2f, 1.2f}, 0.04f, 1.4f, 0.3f, s.accent);
      }
      break;
    case 8:  // Van: one tall box body.
      chassis(b, s, 4.2f);
      // The box is centred 0.1 back, so its ends are at 2.0 and -2.2; the lamps and windscreen
      // below are placed just outside those two values.
      b.box({0, base + 0.95f, -0.1f}, Vec3(2.1f, 1.9f, 4.2f), s.paint);
      b.box({0, base + 1.35f, 2.01f}, Vec3(1.8f, 0.7f, 0.04f), kGlass);
      b.box({0, base + 0.25f, 0}, Vec3(2.12f, 0.25f, 4.22f), s.accent);
      for (int side = -1; side <= 1; side += 2) {
        b.box({side * 1.06f, base + 1.35f, 0.9f}, Vec3(0.04f, 0.6f, 1.0f), kGlass);
        b.box({side * 0.7f, base + 0.6f, 2.02f}, Vec3(0.3f, 0.2f, 0.05f), kHeadlight);
        b.box({side * 0.8f, base + 0.6f, -2.22f}, Vec3(0.25f, 0.3f, 0.05f), kTaillight);
      }
      break;
    case 9:  // Truck: a dump truck with a tipper bed higher than the cab.
      chassis(b, s, 4.6f);
      b.box({0, base + 0.75f, 1.6f}, Vec3(2.2f, 1.5f, 1.4f), s.paint);
      b.box({0, base + 1.1f, 2.31f}, Vec3(1.9f, 0.6f, 0.04f), kGlass);
      b.box({0, base + 0.35f, -0.8f}, Vec3(2.4f, 0.2f, 3.2f), s.accent);
      b.box({0, base + 1.0f, -0.8f}, Vec3(2.4f, 1.1f, 3.2f), shade(s.paint, 0.85f));
      // A guard that joins bed and cab: it reaches forward to z = 0.95, just over the cab's back
      // edge at 0.9, and clears the 1.5 high roof by 0.1.
      b.box({0, base + 1.65f, 0.6f}, Vec3(2.4f, 0.1f, 0.7f), shade(s.paint, 0.85f));
      for (int side = -1; side <= 1; side += 2)
        b.box({side * 0.8f, base + 0.4f, 2.32f}, Vec3(0.3f, 0.18f, 0.05f), kHeadlight);
      break;
    case 10:  // RockCrawler: a narrow tub inside a tube cage, very high off the ground.
      chassis(b, s, 3.6f);
      b.box({0, base + 0.3f, 0}, Vec3(1.4f, 0.6f, 3.2f), s.paint);
      for (int side = -1; side <= 1; side += 2) {
        b.box({side * 0.75f, base + 1.0f, 0.0f}, Vec3(0.08f, 0.08f, 2.4f), s.accent);
        for (float z : {-1.1f, 0.0f, 1.1f}) b.box({side * 0.75f, base + 0.65f, z}, Vec3(0.08f, 0.75f, 0.08f), s.accent);
      }
      // The length 1.58 is twice 0.75 plus the tube's 0.08, so the crossbars end flush with the
      // outer sides of the rails.
      for (float z : {-1.1f, 0.0f, 1.1f}) b.box({0, base + 1.0f, z}, Vec3(1.58f, 0.08f, 0.08f), s.accent);
      b.box({0, base + 0.75f, 1.65f}, Vec3(1.2f, 0.15f, 0.15f), kHeadlight);
      b.cylinder({0, base + 0.9f, -1.7f}, 0.55f, 0.35f, kBlack, Vec3(90, 0, 0));  // spare wheel
      break;
    case 11:  // UAV: a flat wide hull with glowing panels and a split rear wing.
      chassis(b, s, 4.0f);
      b.box({0, base + 0.3f, 0}, Vec3(2.5f, 0.6f, 4.0f), s.paint);
      b.wedge({0, base + 0.6f, 0.5f}, 1.4f, 1.6f, 0.5f, kGlass, Vec3(0, 180, 0));
      b.box({0, base + 0.85f, -0.6f}, Vec3(1.4f, 0.5f, 0.8f), s.paint);
      for (int side = -1; side <= 1; side += 2) {
        b.box({side * 1.26f, base + 0.3f, 0}, Vec3(0.03f, 0.12f, 3.6f), s.accent);
        // Multiplying the angle by the side tilts the two wing halves in opposite directions, as
        // mirror images.
        b.box({side * 0.7f, base + 1.3f, -1.8f}, Vec3(1.0f, 0.06f, 0.5f), s.accent, Vec3(0, 0, side * -12.0f));
        b.box({side * 0.7f, base + 0.95f, -1.8f}, Vec3(0.06f, 0.6f, 0.3f), s.paint);
      }
      b.box({0, base + 0.35f, 2.01f}, Vec3(2.0f, 0.08f, 0.04f), s.accent);
      break;
    case 12:  // Baja: a desert buggy: open cage, seat, engine at the back, spare tyre on top.
    // Shares the last truck's body so that the switch has an answer for each index; a clamped
    // index gets here only as 12.
    default:
      chassis(b, s, 3.6f);
      b.box({0, base + 0.15f, 0}, Vec3(1.6f, 0.3f, 3.4f), s.paint);
      b.wedge({0, base + 0.3f, 1.2f}, 1.5f, 1.0f, 0.35f, s.paint, Vec3(0, 180, 0));
      b.box({0, base + 0.6f, -0.2f}, Vec3(0.6f, 0.6f, 0.5f), kBlack);
      b.box({0, base + 0.55f, -1.3f}, Vec3(1.0f, 0.5f, 0.8f), kChrome);
      for (int side = -1; side <= 1; side += 2) {
        b.box({side * 0.75f, base + 0.75f, 0.3f}, Vec3(0.07f, 0.9f, 0.07f), s.accent, Vec3(-20, 0, 0));
        b.box({side * 0.75f, base + 0.75f, -0.8f}, Vec3(0.07f, 0.9f, 0.07f), s.accent);
        b.box({side * 0.75f, base + 1.2f, -0.2f}, Vec3(0.07f, 0.07f, 1.4f), s.accent);
      }
      b.cylinder({0, base + 1.3f, -0.4f}, 0.5f, 0.3f, kBlack);
      break;
  }
  // The names in the table are string literals, so the pointer leads to text ending in a null.
  return b.build(s.name.data());
}

}  // namespace

// Out-of-range indices give the nearest end of the table: -1 is the Bandit, 99 the Baja.
const TruckSpec& truck_spec(int index) {
  return specs()[static_cast<std::size_t>(std::clamp(index, 0, kTruckCount - 1))];
}

MeshPtr truck_body(int index) { return make_truck(std::clamp(index, 0, kTruckCount - 1)); }

// The lower box spans 0.18 to 0.88 and the cabin continues from there to 1.48. Panel positions are
// the faces of these boxes plus 0.01, so resizing a box means moving its panels, here and in
// `car_body_far`.
MeshPtr car_body(Color paint, float cell, bool with_wheels, bool with_panels) {
  MeshBuilder b;
  const float clearance = 0.18f;
  b.fine_box({0, clearance + 0.35f, 0}, Vec3(1.8f, 0.7f, 4.2f), paint, cell);
  b.fine_box({0, clearance + 0.7f + 0.3f, -0.2f}, Vec3(1.6f, 0.6f, 2.2f), shade(paint, 0.95f), cell);
  // Windows and lights are single panels just off the faces: a parked car is drawn by the
  // hundred, so every vertex counts.
  const float wy = clearance + 1.02f;
  if (with_panels) b.panel({0, wy, 0.91f}, {0, 0, 1}, 1.45f, 0.45f, kGlass);
  if (with_panels) b.panel({0, wy, -1.31f}, {0, 0, -1}, 1.45f, 0.45f, kGlass);
  // `with_panels` sits in the loop condition, so without panels the side windows and lights are
  // left out along with the front and rear glass.
  for (int side = -1; side <= 1 && with_panels; side += 2) {
    b.panel({side * 0.81f, wy, -0.2f}, {static_cast<float>(side), 0, 0}, 1.9f, 0.42f, kGlass);
    b.panel({side * 0.6f, clearance + 0.5f, 2.11f}, {0, 0, 1}, 0.35f, 0.15f, kHeadlight);
    b.panel({side * 0.65f, clearance + 0.5f, -2.11f}, {0, 0, -1}, 0.3f, 0.15f, kTaillight);
  }
  if (with_wheels) {
    // One wheel mesh is built and copied to all four places.
    const MeshPtr w = simple_wheel(kCarWheelRadius, 0.22f);
    for (const Vec3& p : car_wheel_positions()) b.mesh(*w, p, Color::white());
  }
  return b.build("Car");
}

// The distant version of `car_body`, with the same two boxes so the outline holds when one
// replaces the other. The cell size of 10 exceeds the longest side, 4.2. Lights and the rear
// window are dropped, and each wheel becomes a single dark square.
MeshPtr car_body_far(Color paint) {
  MeshBuilder b;
  const float clearance = 0.18f;
  b.fine_box({0, clearance + 0.35f, 0}, Vec3(1.8f, 0.7f, 4.2f), paint, 10);
  b.fine_box({0, clearance + 1.0f, -0.2f}, Vec3(1.6f, 0.6f, 2.2f), shade(paint, 0.95f), 10);
  const float wy = clearance + 1.02f;
  b.panel({0, wy, 0.91f}, {0, 0, 1}, 1.45f, 0.45f, kGlass);
  for (int side = -1; side <= 1; side += 2)
    b.panel({side * 0.81f, wy, -0.2f}, {static_cast<float>(side), 0, 0}, 1.9f, 0.42f, kGlass);
  // The sign of x tells the side, for both the shift and the facing. Wheels at 0.8 move out to
  // 0.92, just clear of the body's 0.9; without the shift the body would hide them.
  for (const Vec3& p : car_wheel_positions())
    b.panel({p.x + (p.x < 0 ? -0.12f : 0.12f), p.y, p.z}, {p.x < 0 ? -1.0f : 1.0f, 0, 0}, 0.6f, 0.6f, kBlack);
  return b.build("Car Far");
}

MeshPtr bus_body(Color paint, float cell) {
  MeshBuilder b;
  b.fine_box({0, 0.3f + 1.4f, 0}, Vec3(2.5f, 2.8f, 11.0f), paint, cell);
  b.panel({0, 0.3f + 1.9f, 5.51f}, {0, 0, 1}, 2.2f, 1.1f, kGlass);
  for (int side = -1; side <= 1; side += 2) {
    // Six windows a side with centres from z = -4.2 to 3.8, each 1.3 wide at a step of 1.6, which
    // leaves 0.3 of paint between them.
    for (int i = 0; i < 6; ++i)
      b.panel({side * 1.26f, 0.3f + 2.0f, -4.2f + i * 1.6f}, {static_cast<float>(side), 0, 0}, 1.3f, 0.8f, kGlass);
    b.panel({side * 0.9f, 0.3f + 0.5f, 5.51f}, {0, 0, 1}, 0.35f, 0.2f, kHeadlight);
  }
  return b.build("Bus");
}

// Front pair first, then rear, negative x before positive. Both the near and the far car take
// their wheels from here, so they stay in the same places when the meshes are swapped.
std::array<Vec3, 4> car_wheel_positions() {
  return {Vec3(-0.8f, kCarWheelRadius, 1.35f), Vec3(0.8f, kCarWheelRadius, 1.35f), Vec3(-0.8f, kCarWheelRadius, -1.35f),
          Vec3(0.8f, kCarWheelRadius, -1.35f)};
}

Color car_paint(int i) {
  static const Color kPaints[] = {Color(0.75f, 0.1f, 0.1f),  Color(0.1f, 0.3f, 0.7f),  Color(0.9f, 0.9f, 0.9f),
                                  Color(0.15f, 0.5f, 0.2f),  Color(0.9f, 0.75f, 0.1f), Color(0.35f, 0.35f, 0.38f),
                                  Color(0.55f, 0.2f, 0.55f), Color(0.95f, 0.5f, 0.1f)};
  // Accepts negative numbers too: -1 picks the last paint and 8 the first again. The 8 must match
  // the number of paints listed above.
  return kPaints[static_cast<std::size_t>(((i % 8) + 8) % 8)];
}

}  // namespace game::assets
