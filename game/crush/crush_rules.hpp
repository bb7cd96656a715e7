// The pay and sink rules of a crushable car, as pure functions: what a first hit and a pane of
// glass pay, when the small extra payment falls due, how deep a newer car's container may sink,
// and the text of the floating cash label. CarDamage2 applies them; tests check them directly.
#pragma once

#include <string>

namespace game::crush {

// A first hit harder than this on a car with detachable wheels tears the wheels off.
inline constexpr float kWheelTearStrength = 50.0f;
inline constexpr int kWheelTearCap = 5;  // dollars
inline constexpr int kPlainHitCap = 2;   // dollars
// Every 15th hit of a paid car (the paying hit counted as the first) pays this much more.
inline constexpr int kExtraHitsBeforePayment = 14;
inline constexpr int kExtraPayment = 3;
// Glass: strengths above this break every pane of the object at once.
inline constexpr float kBreakAllGlassStrength = 3.0f;
inline constexpr int kGlassDefault = 2;  // dollars, also the cap of one pane
// Strength sent to each pane and light when a soft body breaks them all.
inline constexpr float kBreakRequestStrength = 4.0f;
// A newer car's container sinks at this speed (metres per second of frame time) while it is
// crushed, down to this local height and no further.
inline constexpr float kSinkSpeed = 0.01f;
inline constexpr float kSinkFloor = -0.03f;

struct FirstHit {
  int points = 0;
  bool tears_wheels = false;
};

// The one-time payment of a car's first hit with strength `collision`.
FirstHit first_hit_payment(float collision, bool have_wheels);

// The payment of one pane hit with strength `collision`: rounded, and 2 when that is above 2 or
// not above 0.
int glass_payment(float collision);

// The next pane's payment in the break-everything series (2, 4, 8 ...). Saturates at INT_MAX, so
// an object with very many panes cannot overflow.
int next_pane_payment(int points);

// True when the hit that finds `extra_points` (the count before this hit) pays the extra 3.
inline bool extra_payment_due(int extra_points) { return extra_points == kExtraHitsBeforePayment; }

// True while a container at local height `y` may still sink (strictly above the floor).
inline bool may_sink(float y) { return y > kSinkFloor; }
// The height clamped to the floor.
inline float clamp_to_floor(float y) { return y < kSinkFloor ? kSinkFloor : y; }

// "$" followed by the amount in decimal ("$2", "$0", "$-1").
std::string cash_label_text(int amount);

}  // namespace game::crush
