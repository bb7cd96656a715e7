// Textures on the CPU: pixel rows, top-down pictures, PNG files in and out, and the pool of
// temporary render textures.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/texture.hpp"

namespace {

using namespace engine;

std::filesystem::path temp_file(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string("dunebrawl_render_") + name);
}

TEST(Texture2D, RowsRunFromTheBottomAndTopDownPicturesAreTurnedOver) {
  Texture2D t(2, 2, TextureFormat::RGBA32, Color::black());
  // Top row red, bottom row blue, as a picture file would list them.
  const std::uint8_t picture[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  ASSERT_TRUE(t.set_pixels_top_down(picture, sizeof(picture)));
  EXPECT_EQ(t.get_pixel(0, 0), Color(0, 0, 1));
  EXPECT_EQ(t.get_pixel(1, 1), Color(1, 0, 0));
  EXPECT_EQ(t.to_image().at(0, 0), Color(1, 0, 0));  // images run from the top again
  EXPECT_FALSE(t.set_pixels_top_down(picture, 8));   // wrong size: refused, nothing changed
  EXPECT_EQ(t.get_pixel(0, 0), Color(0, 0, 1));
  EXPECT_EQ(t.get_pixel(5, 5), Color::clear());  // outside
}

TEST(Texture2D, Alpha8ReadsAsWhiteWithAlpha) {
  Texture2D t(4, 4, TextureFormat::Alpha8, Color(0, 0, 0, 0));
  t.set_pixel(1, 2, Color(0.3f, 0.3f, 0.3f, 1.0f));
  EXPECT_EQ(t.pixels().size(), 16u);
  EXPECT_EQ(t.get_pixel(1, 2), Color(1, 1, 1, 1));
  EXPECT_EQ(t.get_pixel(0, 0), Color(1, 1, 1, 0));
}

TEST(Texture2D, BilinearReadWrapsOrClamps) {
  Texture2D t(2, 1, TextureFormat::RGBA32, Color::black());
  t.set_pixel(1, 0, Color::white());
  t.wrap_mode = WrapMode::Clamp;
  EXPECT_NEAR(t.get_pixel_bilinear(0.5f, 0.5f).r, 0.5f, 1e-3f);
  EXPECT_NEAR(t.get_pixel_bilinear(0.0f, 0.5f).r, 0.0f, 1e-3f);
  t.wrap_mode = WrapMode::Repeat;
  EXPECT_NEAR(t.get_pixel_bilinear(0.0f, 0.5f).r, 0.5f, 1e-3f);  // the left edge blends with the right
}

TEST(Texture2D, PngRoundTripAndUnreadableFiles) {
  Texture2D t(3, 2, TextureFormat::RGBA32, Color::black());
  t.set_pixel(0, 0, Color(1, 0, 0));
  t.set_pixel(2, 1, Color(0, 1, 0));
  const auto file = temp_file("round.png");
  ASSERT_TRUE(t.save_png(file));
  std::string error;
  auto back = Texture2D::load_png(file, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->height(), 2);
  EXPECT_EQ(back->get_pixel(0, 0), Color(1, 0, 0));
  EXPECT_EQ(back->get_pixel(2, 1), Color(0, 1, 0));
  std::filesystem::remove(file);

  EXPECT_FALSE(Texture2D::load_png(temp_file("missing.png"), &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  const auto junk = temp_file("junk.png");
  std::ofstream(junk) << "not a picture";
  EXPECT_FALSE(Texture2D::load_png(junk, &error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove(junk);
}

// The signature and IHDR chunk of a w x h 8-bit grey PNG, and no pixel data: enough for the
// header, which is all the size check may read.
std::vector<std::uint8_t> png_header_only(std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
  for (std::uint8_t v : {8, 0, 0, 0, 0}) b.push_back(v);  // depth, grey, deflate, no filter, no interlace
  for (int i = 0; i < 4; ++i) b.push_back(0);             // the CRC (not checked by the decoder)
  return b;
}

// A small file can claim a huge picture: the side and the area limits are read from the header
// and refused before anything is decoded.
TEST(Texture2D, PicturesAboveTheSideOrAreaLimitAreRefusedFromTheHeader) {
  struct Case {
    std::uint32_t w, h;
    bool too_large;
  };
  const Case cases[] = {
      {4096, 4096, false}, {1, 16384, false},    {16384, 1, false}, {4097, 4096, true},
      {4096, 4097, true},  {16384, 16384, true}, {16385, 1, true},  {1, 16385, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    const std::vector<std::uint8_t> png = png_header_only(c.w, c.h);
    std::string error;
    EXPECT_FALSE(Texture2D::from_png_bytes(png.data(), png.size(), &error));  // no pixels either way
    EXPECT_EQ(
        error.find("picture too large: " + std::to_string(c.w) + " x " + std::to_string(c.h)) != std::string::npos,
        c.too_large)
        << error;
  }
}

// A real picture just over the area limit (16 MB of grey compressing to a few KB) is refused too.
TEST(Texture2D, AWholePictureOverTheAreaLimitIsNotDecoded) {
  const int w = 4097, h = 4096;
  const std::vector<std::uint8_t> grey(static_cast<std::size_t>(w) * h, 0);
  std::vector<std::uint8_t> png;
  auto sink = [](void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
    out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
  };
  ASSERT_TRUE(stbi_write_png_to_func(sink, &png, w, h, 1, grey.data(), w));
  EXPECT_LT(png.size(), 1u << 20);
  std::string error;
  EXPECT_FALSE(Texture2D::from_png_bytes(png.data(), png.size(), &error));
  EXPECT_NE(error.find("picture too large: 4097 x 4096 pixels"), std::string::npos) << error;
}

TEST(Texture, LooksUpByIdOnlyWhileAlive) {
  std::uint64_t id = 0;
  {
    Texture2D t(1, 1);
    id = t.id();
    EXPECT_EQ(Texture::find(id), &t);
  }
  EXPECT_EQ(Texture::find(id), nullptr);
}

TEST(RenderTexture, TemporariesAreReusedBySizeAndFreedWhenIdle) {
  RenderTexture::release_unused_temporaries();
  RenderTexture* a = RenderTexture::get_temporary(64, 32);
  RenderTexture* b = RenderTexture::get_temporary(64, 32);
  RenderTexture* depth = RenderTexture::get_temporary(64, 32, 24);
  RenderTexture* small = RenderTexture::get_temporary(64, 32, 0, RenderTextureFormat::RGB565);
  EXPECT_NE(a, b);
  EXPECT_NE(a, depth);
  EXPECT_NE(a, small);
  EXPECT_EQ(RenderTexture::temporaries_in_use(), 4u);
  RenderTexture::release_temporary(a);
  EXPECT_EQ(RenderTexture::get_temporary(64, 32), a);  // the same size comes back
  RenderTexture::release_temporary(a);
  RenderTexture::release_temporary(b);
  RenderTexture::release_temporary(depth);
  RenderTexture::release_temporary(small);
  EXPECT_EQ(RenderTexture::temporaries_in_use(), 0u);
  for (int i = 0; i < 5; ++i) RenderTexture::collect_temporaries(4);
  EXPECT_EQ(RenderTexture::temporaries_pooled(), 0u);
}

}  // namespace
