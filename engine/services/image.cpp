/*
 * Builds PNG files from raw RGB frames and reads the size out of existing ones. encode_png() turns
 * the rows into scanlines, stores them uncompressed in a zlib stream and wraps the result in
 * chunks, for which put_chunk() adds length and checksum. In the other direction load_image_url()
 * reads a local file whole and passes it to read_png_header(), which looks at the start of the
 * data and keeps the bytes unchanged.
 */
#include "engine/services/image.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.hpp"

namespace engine::services {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr int kMaxSide = 16384;

// Most significant byte first, as PNG fields and the zlib checksum need: 300 is stored as 00 00 01
// 2c.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t get_u32(const std::uint8_t* p) {
  // Each byte is widened to unsigned 32 bits before the shift, since 0x80 or more shifted by 24
  // would not fit a signed int.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

void put_chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written, because the checksum covers the type and the data but not
  // the length.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put_u32(out, crc32(out.data() + start, out.size() - start));
}

}  // namespace

// The table is built on the first call. The value is inverted on entry and again on return, so the
// result for one block can be passed as crc to carry on with the next.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

std::vector<std::uint8_t> encode_png(const RgbImage& image) {
  if (image.width <= 0 || image.height <= 0 || image.width > kMaxSide || image.height > kMaxSide) {
    return {};
  }
  const std::size_t row = static_cast<std::size_t>(image.width) * 3;
  // The row copies below rely on this exact size. A 2 by 2 image has rows of 6 bytes and needs 12
  // in all; its scanlines then take 14.
  if (image.rgb.size() != row * static_cast<std::size_t>(image.height)) return {};

  // Scanlines, each behind filter type 0 (none).
  std::vector<std::uint8_t> raw;
  raw.reserve((row + 1) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);
    const auto* src = image.rgb.data() + row * static_cast<std::size_t>(y);
    raw.insert(raw.end(), src, src + row);
  }

  // A zlib stream of stored deflate blocks (at most 65535 bytes each), then the Adler-32.
  std::vector<std::uint8_t> z{0x78, 0x01};
  std::size_t pos = 0;
  do {
    // A block's length field has 16 bits, hence the limit. The length goes out low byte first,
    // followed by its complement. For 70000 bytes the first block holds 65535 with flag 0, the
    // second 4465 with flag 1 as the last.
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
    const bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n));
    z.push_back(static_cast<std::uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
             raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
  } while (pos < raw.size());
  std::uint32_t a = 1, b = 0;
  // The checksum covers the scanlines with their filter bytes, not the block headers. Reducing at
  // each step keeps both sums below 65521, so each fits its 16-bit half: the bytes 0, 1 give a = 2
  // and b = 3.
  for (std::uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  put_u32(z, (b << 16) | a);

  std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
  std::vector<std::uint8_t> ihdr;
  put_u32(ihdr, static_cast<std::uint32_t>(image.width));
  put_u32(ihdr, static_cast<std::uint32_t>(image.height));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
  put_chunk(out, "IHDR", ihdr);
  put_chunk(out, "IDAT", z);
  put_chunk(out, "IEND", {});
  return out;
}

std::optional<EncodedImage> read_png_header(std::vector<std::uint8_t> bytes) {
  // Signature, then the IHDR chunk: length 13, type, width, height.
  if (bytes.size() < 8 + 8 + 13 + 4) return std::nullopt;
  if (!std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) return std::nullopt;
  // The length check above guarantees 33 bytes, so the reads up to p + 15 stay inside the data.
  const std::uint8_t* p = bytes.data() + 8;
  if (get_u32(p) != 13 || std::string(reinterpret_cast<const char*>(p + 4), 4) != "IHDR") {
    return std::nullopt;
  }
  const std::uint32_t w = get_u32(p + 8), h = get_u32(p + 12);
  // Compared while still unsigned, so a huge value is refused here and cannot turn negative in the
  // casts to int.
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
  EncodedImage img;
  img.width = static_cast<int>(w);
  img.height = static_cast<int>(h);
  img.png = std::move(bytes);
  return img;
}

std::optional<EncodedImage> load_image_url(std::string_view url) {
  constexpr std::string_view kFile = "file://";
  if (url.substr(0, kFile.size()) != kFile || url.size() <= kFile.size() || url[kFile.size()] != '/') {
    log::error("image loader: refused an address that is not file:// and an absolute path");
    return std::nullopt;
  }
  const std::filesystem::path path(std::string(url.substr(kFile.size())));
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::error("image loader: cannot read " + escape_control(path.string()));
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto img = read_png_header(std::move(bytes));
  if (!img) log::error("image loader: " + escape_control(path.string()) + " is not a PNG image");
  return img;
}

}  // namespace engine::services
