// The four animated suspension struts of the truck template: each leans from a bracket off the
// frame, inboard of its wheel and above it, down to the wheel model's hub on the tyre's outer
// face (so the side-view camera sees them on the wheels). Its clip "move"
// turns and stretches the strut between the two heights of `Damper` (pose 0 with the wheel at
// `mMinLocalY`, pose 1 at the "MMax" bound 1.9 the controller sends), so at every pose the
// strut's foot sits on its wheel's hub.
#pragma once

#include "engine/core/engine.hpp"

namespace game {

class Damper;

namespace truck_struts {
inline constexpr float kTop = 2.0f;           // m above the truck's origin: the strut's mount
inline constexpr float kInboard = 0.9f;       // m from the wheel toward the truck's middle (z)
inline constexpr float kOutboard = 0.6f;      // m outboard of the wheel's centre line (x)
inline constexpr float kMinWheelY = -0.755f;  // Damper's pose-0 wheel height
// The "MMax" bound of a level truck, as the set-up sends it: a level strut hardly moves (its wheel
// would have to rise 2.655 m from pose 0 to reach pose 1).
inline constexpr float kMaxWheelY = 1.9f;
inline constexpr float wheel_y_at(float pose) { return kMinWheelY + (kMaxWheelY - kMinWheelY) * pose; }
// From the mount to the wheel's hub at pose p, for a wheel `dz` ahead of its mount: the strut's
// length (m) and its lean about x (degrees; the strut hangs along its -y).
float length_at(float pose, float dz);
float lean_at(float pose, float dz);
}  // namespace truck_struts

// One strut under `parent` (the truck) for the wheel model `wheel`, following it.
Damper* add_truck_strut(engine::Engine& engine, engine::Transform& parent, engine::Transform& wheel);

}  // namespace game
