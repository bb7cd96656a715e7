// Textures made in code: plain colours and generated patterns (value noise for sand and dirt,
// asphalt, checkers, a sky gradient, soft dots for particles and flares). Each call makes a new
// texture; seeds make the noise repeat exactly.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/texture.hpp"

namespace game::assets {

using engine::Color;
using TexturePtr = std::shared_ptr<engine::Texture2D>;

TexturePtr solid(Color c, int size = 4);
TexturePtr checker(int size, int cells, Color a, Color b);
// Value noise between `dark` and `light`, tiling seamlessly; `scale` cells across.
TexturePtr noise(int size, int scale, Color dark, Color light, std::uint32_t seed);
TexturePtr sand(int size = 128, std::uint32_t seed = 7);
TexturePtr asphalt(int size = 128, std::uint32_t seed = 11);
// From `bottom` to `top` up the picture.
TexturePtr gradient(int height, Color bottom, Color top);
// A white disc with alpha falling from 1 in the middle to 0 at the rim.
TexturePtr soft_dot(int size = 64);
// A glow with a bright core and a faint halo, for lens flares.
TexturePtr flare(int size = 128);

// The body textures of parked cars, index 0..11 (clamped): two-tone bands, racing stripes,
// checks, flames, camouflage, rust and the like, each face of a car body showing one whole
// picture (a face's uvs run 0..1).
inline constexpr int kCarBodyTextureCount = 12;
TexturePtr car_body_texture(int index, int size = 64);

}  // namespace game::assets
