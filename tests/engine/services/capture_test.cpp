/*
 * Checks the path of a screenshot from raw pixels to a PNG on disk and back. Encoded pictures are
 * taken apart by a small decoder written here, so the encoder is not judged by the engine's header
 * reader alone. For captures, request_capture only judges and notes the name; end_of_frame then
 * fetches the pixels from the callback and writes them by way of a temporary file. The tests
 * therefore look at the folder after end_of_frame, and often before it as well. The rest covers
 * which names, links and image addresses are refused.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.hpp"
#include "engine/services/capture.hpp"
#include "engine/services/image.hpp"
#include "temp_dir.hpp"

using namespace engine::services;
using test_services::read_file;
using test_services::TempDir;

namespace {

// Each byte is widened before the shift, since a byte of 0x80 or more moved up by 24 would not fit
// a signed int. Bytes 00 00 01 2C give 300.
std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Reads back a PNG made of stored deflate blocks: checks every chunk's CRC, the zlib header and
// Adler-32, and answers the pixels without the filter bytes.
std::vector<std::uint8_t> decode_stored_png(const std::vector<std::uint8_t>& png, int& w, int& h) {
  std::vector<std::uint8_t> idat;
  // Skips the eight signature bytes, which are not compared here.
  std::size_t pos = 8;
  bool ended = false;
  // Twelve bytes are the least a chunk takes: four each for length, type and CRC, with no data.
  while (pos + 12 <= png.size()) {
    const std::uint32_t len = be32(&png[pos]);
    const std::string type(reinterpret_cast<const char*>(&png[pos + 4]), 4);
    // The CRC covers the type and the data but not the length field, hence len + 4 bytes starting
    // at the type.
    EXPECT_EQ(crc32(&png[pos + 4], len + 4), be32(&png[pos + 8 + len])) << type;
    if (type == "IHDR") {
      w = static_cast<int>(be32(&png[pos + 8]));
      h = static_cast<int>(be32(&png[pos + 12]));
      EXPECT_EQ(png[pos + 16], 8);  // bit depth
      EXPECT_EQ(png[pos + 17], 2);  // RGB
    } else if (type == "IDAT") {
      // The zlib stream may be cut at any byte between IDAT chunks, so the pieces are joined
      // before any of it is read.
      idat.insert(idat.end(), png.begin() + static_cast<long>(pos + 8), png.begin() + static_cast<long>(pos + 8 + len));
    } else if (type == "IEND") {
      ended = true;
    }
    pos += 12 + len;
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(pos, png.size());
  // The two zlib header bytes, read as one big-endian number, must divide by 31: 0x78 0x01 is
  // 30721, which is 31 * 991.
  EXPECT_EQ((idat[0] * 256 + idat[1]) % 31, 0);
  std::vector<std::uint8_t> raw;
  std::size_t i = 2;
  for (bool last = false; !last;) {
    // Bit 0 marks the last block and bits 1 and 2 give its type, where 0 means stored. A stored
    // block's length starts at the next whole byte, so it is found at i + 1.
    last = idat[i] & 1;
    EXPECT_EQ(idat[i] & 6, 0);  // stored
    // Deflate lengths are little-endian, unlike the chunk lengths above. The second one is the
    // bitwise complement of the first.
    const unsigned n = idat[i + 1] | (idat[i + 2] << 8);
    const unsigned nn = idat[i + 3] | (idat[i + 4] << 8);
    EXPECT_EQ(n ^ 0xffffu, nn);
    raw.insert(raw.end(), idat.begin() + static_cast<long>(i + 5), idat.begin() + static_cast<long>(i + 5 + n));
    i += 5 + n;
  }
  // Adler-32 starts with a at 1 and b at 0 and runs over the unpacked bytes, filter bytes
  // included, so it has to be taken before those are stripped.
  std::uint32_t a = 1, b = 0;
  for (auto c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // i has moved past the last block and now stands on the four checksum bytes, which are
  // big-endian.
  EXPECT_EQ(be32(&idat[i]), (b << 16) | a);
  std::vector<std::uint8_t> pixels;
  const std::size_t row = static_cast<std::size_t>(w) * 3;
  for (int y = 0; y < h; ++y) {
    // Every row begins with its filter type. Only type 0 leaves the pixel bytes as they are, so
    // any other value would make the plain copy below wrong.
    EXPECT_EQ(raw[y * (row + 1)], 0);
    pixels.insert(pixels.end(), raw.begin() + static_cast<long>(y * (row + 1) + 1),
                  raw.begin() + static_cast<long>((y + 1) * (row + 1)));
  }
  return pixels;
}

// Red follows x, green follows y and blue mixes both, so swapped axes, swapped channels or a
// shifted row show up as a mismatch. The casts would wrap from 256 on; the largest side used here
// is 200.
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
    // At 200 x 120 each row is 601 bytes with its filter byte, 72120 in all, so the last size also
    // tests the step from one block to the next.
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
  // Zero pixels do match a size of 0 x 0, but an empty picture is refused all the same.
  EXPECT_TRUE(encode_png({0, 0, {}}).empty());
  // 2 x 2 pixels need 12 bytes; this is one short.
  EXPECT_TRUE(encode_png({2, 2, std::vector<std::uint8_t>(11)}).empty());
  EXPECT_TRUE(encode_png({-1, 2, {}}).empty());
  EXPECT_FALSE(read_png_header({'n', 'o', 't'}));
}

TEST(ScreenCapture, WritesTheRequestedFileAtTheEndOfTheFrame) {
  TempDir dir;
  int grabs = 0;
  // Counting the calls shows that pixels are read back only for a frame with a request pending.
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
  // the temporary file is gone: the picture is the folder's only file
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
  capture.end_of_frame();  // nothing asked: no read-back
  EXPECT_EQ(grabs, 1);
}

TEST(ScreenCapture, RefusesNamesThatLeaveTheFolder) {
  TempDir dir;
  // The folder "data" does not exist yet. That it is still missing at the end shows that refused
  // requests leave no trace, not even the folder.
  LocalScreenCapture capture(dir / "data", [] { return std::optional<RgbImage>(gradient(1, 1)); });
  engine::log::Capture cap;
  for (const char* name : {"", ".", "..", "../escape.png", "sub/x.png", "/tmp/x.png", "a\nb.png"}) {
    EXPECT_FALSE(capture.request_capture(name)) << name;
  }
  capture.end_of_frame();
  EXPECT_FALSE(std::filesystem::exists(dir / "escape.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "data"));
}

// Only pictures are written: a save file's name, any other ending, or a name that no longer fits
// a file name once the temporary suffix (".part-" and up to 10 digits) is added is refused when
// asked, and nothing is written at the frame's end.
TEST(ScreenCapture, WritesOnlyNamesEndingInPngThatFitWithTheirTemporarySuffix) {
  struct Case {
    std::string name;
    bool ok;
  };
  const Case cases[] = {
      {"prefs.sqlite3", false},
      {"services.sqlite3", false},
      {"services.conf", false},
      {"prefs.sqlite3-wal", false},
      {"shot", false},
      {"shot.PNG", false},
      {"shot.png.txt", false},
      {".png", false},
      {std::string(236, 'a') + ".png", false},  // 240 + 16 > 255
      {std::string(235, 'a') + ".png", true},   // 239 + 16 = 255
      {"shot.png", true},
      {"level.3.png", true},
      {".hidden.png", true},
  };
  // A new folder for each case keeps a picture from an earlier one from passing as this one's.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    LocalScreenCapture capture(dir.path(), [] { return std::optional<RgbImage>(gradient(1, 1)); });
    engine::log::Capture log;
    EXPECT_EQ(capture.request_capture(c.name), c.ok);
    // The verdict must be the same wherever it can be seen: the request's answer, the refusal
    // text, the log and the file on disk.
    EXPECT_EQ(capture_name_refusal(c.name).empty(), c.ok);
    EXPECT_EQ(log.contains("refused"), !c.ok);
    capture.end_of_frame();
    EXPECT_EQ(std::filesystem::exists(dir / c.name), c.ok);
  }
}

// A symbolic link planted under the temporary name (the process id is easy to guess) must not
// be followed: the capture fails, the file it points to keeps its content, a missing target is
// not created, and the link is left as it was.
TEST(ScreenCapture, APlantedLinkAtTheTemporaryNameIsRefused) {
  TempDir dir;
  std::filesystem::create_directories(dir / "captures");
  { std::ofstream(dir / "prefs.sqlite3") << "the save"; }
  // Must match the temporary name that the capture builds for itself. If that pattern changes,
  // change it here too, or the link is no longer in the way and the checks below fail.
  const std::string temp = "shot.png.part-" + std::to_string(::getpid());
  const std::filesystem::path targets[] = {dir / "prefs.sqlite3", dir / "not-there"};
  for (const std::filesystem::path& target : targets) {
    SCOPED_TRACE(target.string());
    // remove acts on the link and not on what it points to. It clears the link of the round
    // before; in the first round there is nothing to remove, which is no error.
    std::filesystem::remove(dir / "captures" / temp);
    std::filesystem::create_symlink(target, dir / "captures" / temp);
    LocalScreenCapture capture(dir / "captures", [] { return std::optional<RgbImage>(gradient(2, 2)); });
    engine::log::Capture log;
    // The name itself is fine, so the request is accepted; the failure only comes when the file is
    // created at the frame's end.
    ASSERT_TRUE(capture.request_capture("shot.png"));
    capture.end_of_frame();
    EXPECT_TRUE(log.contains("cannot create")) << log.lines().size();
    EXPECT_FALSE(std::filesystem::exists(dir / "captures" / "shot.png"));
    // is_symlink looks at the link itself, so it also holds for the link whose target is missing.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "captures" / temp));
  }
  EXPECT_EQ(read_file(dir / "prefs.sqlite3"), "the save");
  EXPECT_FALSE(std::filesystem::exists(dir / "not-there"));
}

TEST(ScreenCapture, WithoutAFrameNothingIsWrittenAndTheLossIsLogged) {
  TempDir dir;
  // With no callback given there is nothing to read pixels from.
  LocalScreenCapture capture(dir.path());
  engine::log::Capture cap;
  capture.request_capture("someScreenshot.png");
  capture.end_of_frame();
  EXPECT_FALSE(std::filesystem::exists(dir / "someScreenshot.png"));
  EXPECT_TRUE(cap.contains("not written"));
}

TEST(ImageLoader, LoadsOnlyLocalPngFiles) {
  TempDir dir;
  { std::ofstream(dir / "text.png") << "not a picture"; }
  engine::log::Capture cap;
  EXPECT_FALSE(load_image_url("file://" + (dir / "text.png").string()));
  EXPECT_FALSE(load_image_url("file://" + (dir / "missing.png").string()));
  EXPECT_FALSE(load_image_url("https://example.com/a.png"));
  EXPECT_FALSE(load_image_url("file://relative/a.png"));
  EXPECT_FALSE(load_image_url("file://"));
  // Exactly one line for each of the five refusals.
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
  // The first request was used up by the frame that could not be written, so it is not made good
  // once a folder and a frame are there.
  EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));
  EXPECT_TRUE(read_png_header(std::vector<std::uint8_t>(0)) == std::nullopt);
  const std::string b = read_file(dir / "b.png");
  EXPECT_TRUE(read_png_header(std::vector<std::uint8_t>(b.begin(), b.end())));
}
