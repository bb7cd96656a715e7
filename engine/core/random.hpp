// The one shared random generator (xoshiro128**), seedable so tests and replays repeat exactly.
#pragma once

#include <cstdint>

#include "engine/core/math.hpp"

namespace engine::random {

void seed(std::uint32_t s);
std::uint32_t next_u32();

int range(int min, int max_exclusive);                   // min when max_exclusive <= min
int range_inclusive(int min, int max);                   // both ends included, all equally likely
float range(float min, float max);                       // both ends included
float value();                                           // 0..1, both ends included
Color hue(float saturation = 1.0f, float value = 1.0f);  // a colour of random hue
Vec3 inside_unit_sphere();
Quat rotation();

}  // namespace engine::random
