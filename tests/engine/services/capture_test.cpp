#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.hpp"
#include "engine/services/capture.hpp"
#include "engine/services/image.hpp"
#include "temp_dir.hpp"

using namespace engine::services;
using test_services::read_file;
using test_services::TempDir;

namespace {

std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

// Reads back a PNG made of stored deflate blocks: checks every chunk's CRC, the zlib header and
// Adler-32, and answers the pixels without the filter bytes.
std::vector<std::uint8_t> decode_stored_png(const std::vector<std::uint8_t>& png, int& w, int& h) {
  std::vector<std::uint8_t> idat;
  std::size_t pos = 8;
  bool ended = false;
  while (pos + 12 <= png.size()) {
    const std::uint32_t len = be32(&png[pos]);
    const std::string type(reinterpret_cast<const char*>(&png[pos + 4]), 4);
    EXPECT_EQ(crc32(&png[pos + 4], len + 4), be32(&png[pos + 8 + len])) << type;
    if (type == "IHDR") {
      w = static_cast<int>(be32(&png[pos + 8]));
      h = static_cast<int>(be32(&png[pos + 12]));
      EXPECT_EQ(png[pos + 16], 8);  // bit depth
      EXPECT_EQ(png[pos + 17], 2);  // RGB
    } else if (type == "IDAT") {
      idat.insert(idat.end(), png.begin() + static_cast<long>(pos + 8),
                  png.begin() + static_cast<long>(pos + 8 + len));
    } else if (type == "IEND") {
      ended = true;
    }
    pos += 12 + len;
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(pos, png.size());
  EXPECT_EQ((idat[0] * 256 + idat[1]) % 31, 0);
  std::vector<std::uint8_t> raw;
  std::size_t i = 2;
  for (bool last = false; !last;) {
    last = idat[i] & 1;
    EXPECT_EQ(idat[i] & 6, 0);  // stored
    const unsigned n = idat[i + 1] | (idat[i + 2] << 8);
    const unsigned nn = idat[i + 3] | (idat[i + 4] << 8);
    EXPECT_EQ(n ^ 0xffffu, nn);
    raw.insert(raw.end(), idat.begin() + static_cast<long>(i + 5),
               idat.begin() + static_cast<long>(i + 5 + n));
    i += 5 + n;
  }
  std::uint32_t a = 1, b = 0;
  for (auto c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(be32(&idat[i]), (b << 16) | a);
  std::vector<std::uint8_t> pixels;
  const std::size_t row = static_cast<std::size_t>(w) * 3;
  for (int y = 0; y < h; ++y) {
    EXPECT_EQ(raw[y * (row + 1)], 0);
    pixels.insert(pixels.end(), raw.begin() + static_cast<long>(y * (row + 1) + 1),
                  raw.begin() + static_cast<long>((y + 1) * (row + 1)));
  }
  return pixels;
}

RgbImage gradient(int w, int h) {
  RgbImage img{w, h, {}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      img.rgb.push_back(static_cast<std::uint8_t>(x));
      img.rgb.push_back(static_cast<std::uint8_t>(y));
      img.rgb.push_back(static_cast<std::uint8_t>(x ^ y));
    }
  }
  return img;
}

}  // namespace

TEST(Png, EncodesFramesThatReadBackPixelForPixel) {
  // 200 x 120 RGB needs more than one 65535-byte stored block.
  for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{200, 120}}) {
    const RgbImage img = gradient(w, h);
    const auto png = encode_png(img);
    ASSERT_FALSE(png.empty());
    int rw = 0, rh = 0;
    EXPECT_EQ(decode_stored_png(png, rw, rh), img.rgb) << w << "x" << h;
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    const auto header = read_png_header(png);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, w);
    EXPECT_EQ(header->height, h);
  }
}

TEST(Png, RefusesFramesWhoseSizeAndPixelsDisagree) {
  EXPECT_TRUE(encode_png({0, 0, {}}).empty());
  EXPECT_TRUE(encode_png({2, 2, std::vector<std::uint8_t>(11)}).empty());
  EXPECT_TRUE(encode_png({-1, 2, {}}).empty());
  EXPECT_FALSE(read_png_header({'n', 'o', 't'}));
}

TEST(ScreenCapture, WritesTheRequestedFileAtTheEndOfTheFrame) {
  TempDir dir;
  int grabs = 0;
  LocalScreenCapture capture(dir.path(), [&]() -> std::optional<RgbImage> {
    ++grabs;
    return gradient(4, 3);
  });
  ASSERT_TRUE(capture.request_capture("someScreenshot.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "someScreenshot.png"));  // not before the frame ends
  capture.end_of_frame();
  EXPECT_EQ(grabs, 1);
  const auto loaded = load_image_url("file://" + (dir / "someScreenshot.png").string());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->width, 4);
  EXPECT_EQ(loaded->height, 3);
  EXPECT_FALSE(std::filesystem::exists(dir / "someScreenshot.png.part"));
  capture.end_of_frame();  // nothing asked: no read-back
  EXPECT_EQ(grabs, 1);
}

TEST(ScreenCapture, RefusesNamesThatLeaveTheFolder) {
  TempDir dir;
  LocalScreenCapture capture(dir / "data", [] { return std::optional<RgbImage>(gradient(1, 1)); });
  engine::log::Capture cap;
  for (const char* name : {"", ".", "..", "../escape.png", "sub/x.png", "/tmp/x.png", "a\nb.png"}) {
    EXPECT_FALSE(capture.request_capture(name)) << name;
  }
  capture.end_of_frame();
  EXPECT_FALSE(std::filesystem::exists(dir / "escape.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "data"));
}

TEST(ScreenCapture, WithoutAFrameNothingIsWrittenAndTheLossIsLogged) {
  TempDir dir;
  LocalScreenCapture capture(dir.path());
  engine::log::Capture cap;
  capture.request_capture("someScreenshot.png");
  capture.end_of_frame();
  EXPECT_FALSE(std::filesystem::exists(dir / "someScreenshot.png"));
  EXPECT_TRUE(cap.contains("not written"));
}

TEST(ImageLoader, LoadsOnlyLocalPngFiles) {
  TempDir dir;
  {
    std::ofstream(dir / "text.png") << "not a picture";
  }
  engine::log::Capture cap;
  EXPECT_FALSE(load_image_url("file://" + (dir / "text.png").string()));
  EXPECT_FALSE(load_image_url("file://" + (dir / "missing.png").string()));
  EXPECT_FALSE(load_image_url("https://example.com/a.png"));
  EXPECT_FALSE(load_image_url("file://relative/a.png"));
  EXPECT_FALSE(load_image_url("file://"));
  EXPECT_EQ(cap.lines().size(), 5u);
}

TEST(FakeScreenCapture, RecordsRequestsAndWritesItsFrame) {
  TempDir dir;
  FakeScreenCapture capture;
  capture.request_capture("a.png");
  capture.end_of_frame();  // no frame, no folder: nothing written
  capture.folder = dir.path();
  capture.frame = gradient(2, 2);
  capture.request_capture("b.png");
  capture.end_of_frame();
  EXPECT_EQ(capture.requests, (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));
  EXPECT_TRUE(read_png_header(std::vector<std::uint8_t>(0)) == std::nullopt);
  const std::string b = read_file(dir / "b.png");
  EXPECT_TRUE(read_png_header(std::vector<std::uint8_t>(b.begin(), b.end())));
}
