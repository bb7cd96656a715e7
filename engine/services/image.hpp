// Images as the sharing services handle them: raw RGB frames from a screen capture, written as
// PNG files, and PNG files read back whole (the bytes are passed on, never decoded here; the
// renderer turns them into textures where it needs to).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine::services {

// 8-bit RGB, rows from the top of the picture, 3 bytes a pixel with no row padding.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// A whole PNG file and the size its header gives.
struct EncodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> png;
};

// A valid PNG of the frame (uncompressed deflate blocks: a capture is written once and posted,
// so speed beats size); empty when the size and the pixel count disagree or a side exceeds
// 16384.
std::vector<std::uint8_t> encode_png(const RgbImage& image);

// The picture's size from a PNG's signature and header chunk; nullopt when it is no PNG.
std::optional<EncodedImage> read_png_header(std::vector<std::uint8_t> bytes);

// The engine's loader for "file://" + an absolute path to a PNG. Any other address is refused
// with a log line (the desktop fetches nothing from the network).
std::optional<EncodedImage> load_image_url(std::string_view url);

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace engine::services
