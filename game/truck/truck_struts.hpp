// The four animated suspension struts of the truck template: each hangs from the body above its
// wheel and reaches down to the wheel model's centre. Its clip "move" stretches the spring between
// the two heights of `Damper` (pose 0 with the wheel at `mMinLocalY`, pose 1 at the "MMax" bound
// 1.9 the controller sends), so at every pose the strut's foot sits on its wheel.
#pragma once

#include "engine/core/engine.hpp"

namespace game {

class Damper;

namespace truck_struts {
inline constexpr float kTop = 2.0f;       // m above the truck's origin: the strut's upper mount
inline constexpr float kMinWheelY = -0.755f;  // Damper's pose-0 wheel height
inline constexpr float kMaxWheelY = 1.9f;     // the "MMax" bound of a level truck
inline constexpr float kInset = 0.55f;        // m inboard of the wheel's centre line
// The strut's length at pose p: from its mount down to the wheel height of that pose.
inline constexpr float length_at(float pose) { return kTop - (kMinWheelY + (kMaxWheelY - kMinWheelY) * pose); }
}  // namespace truck_struts

// One strut under `parent` above the wheel model `wheel` (at the wheel's x moved inboard and its
// z), following it.
Damper* add_truck_strut(engine::Engine& engine, engine::Transform& parent, engine::Transform& wheel);

}  // namespace game
