// Textures of the level scenes, made in code: crowd pictures for the stands' billboards (one
// picture per pose, so switching pictures reads as a cheering crowd), the ground kinds, the night
// sky's stars and the ramps' striped deck.
#pragma once

#include <cstdint>

#include "game/assets/textures.hpp"

namespace game::assets {

// A crowd of two rows of people, nine across; `pose` 0..kCrowdPoses-1 raises different arms and flags, the
// `seed` gives the stand its own people. Transparent above the heads.
inline constexpr int kCrowdPoses = 4;
TexturePtr crowd_picture(int pose, std::uint32_t seed, int width = 128, int height = 64);

// Ground kinds, seamless, tiling every 4 m on the ground's uvs.
TexturePtr grass(int size = 128, std::uint32_t seed = 17);
TexturePtr dirt(int size = 128, std::uint32_t seed = 23);
TexturePtr snow(int size = 128, std::uint32_t seed = 29);

// White stars of several sizes on black, alpha 0 between them.
TexturePtr stars(int size = 256, std::uint32_t seed = 31);

// Diagonal bands of two colours, for ramp decks and hazard edges.
TexturePtr stripes(Color a, Color b, int size = 64, int bands = 4);

}  // namespace game::assets
