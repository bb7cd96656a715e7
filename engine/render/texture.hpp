// Textures: pictures held on the CPU (Texture2D) and pictures that live on the device only
// (RenderTexture: camera targets, image-effect buffers). The device uploads a Texture2D the
// first time it is drawn and again after every apply(); without a device nothing is uploaded
// and the pixels stay readable, so headless code and tests can make and inspect textures.
//
// Pixel rows run from the BOTTOM: pixel (x, 0) is the bottom row and uv (0, 0) the bottom-left
// corner, as mesh uvs run. Pictures that come top row first (PNG files, glyph pages, widget
// images) go in through set_pixels_top_down() or load_png(), which turn them over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };
enum class TextureFormat {
  RGBA32,  // 4 bytes a pixel
  Alpha8,  // 1 byte a pixel, sampled as white with that alpha (glyph coverage, masks)
};

// 8-bit RGBA picture, top row first: what screen captures and read-backs give, and what a PNG
// file holds.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  Color at(int x, int y) const;  // y from the top; black outside
  bool save_png(const std::filesystem::path& file) const;
};

class Texture {
 public:
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Unique for the life of the process; devices key their uploads on it.
  std::uint64_t id() const { return id_; }
  // Grows with every apply(); a device uploads again when it differs from what it holds.
  std::uint64_t version() const { return version_; }

  // The live texture with that id, or null once it has been destroyed.
  static Texture* find(std::uint64_t id);

  std::string name;
  FilterMode filter_mode = FilterMode::Bilinear;
  WrapMode wrap_mode = WrapMode::Repeat;

 protected:
  Texture(int width, int height);
  int width_;
  int height_;
  std::uint64_t version_ = 1;

 private:
  std::uint64_t id_;
};

class Texture2D final : public Texture {
 public:
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, Color fill = Color::white(),
            bool mipmaps = true);

  TextureFormat format() const { return format_; }
  bool mipmaps() const { return mipmaps_; }
  // x from the left, y from the bottom row; reads outside give clear, writes outside are dropped.
  Color get_pixel(int x, int y) const;
  void set_pixel(int x, int y, Color c);
  // Bilinear read at uv (0..1, v up), wrapped or clamped by wrap_mode.
  Color get_pixel_bilinear(float u, float v) const;
  void fill(Color c);
  // 4 bytes (RGBA32) or 1 byte (Alpha8) a pixel, bottom row first, no row padding.
  std::vector<std::uint8_t>& pixels() { return pixels_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Copies a picture whose rows come top row first; false (and nothing changed) when the byte
  // count does not match width x height x the format's size.
  bool set_pixels_top_down(const std::uint8_t* data, std::size_t bytes);
  // New size; the pixels are cleared to `fill`.
  void resize(int width, int height, Color fill = Color::clear());
  // Call after changing pixels: the device uploads again before the texture is next drawn.
  void apply() { ++version_; }
  Image to_image() const;  // RGBA, top row first

  // A PNG file or PNG bytes as an RGBA32 texture; null (and `error` says why) when unreadable, or
  // when its header gives a side above 16384 or more than 4096 x 4096 pixels (refused before
  // decoding).
  static std::shared_ptr<Texture2D> load_png(const std::filesystem::path& file, std::string* error = nullptr);
  static std::shared_ptr<Texture2D> from_png_bytes(const std::uint8_t* data, std::size_t size,
                                                   std::string* error = nullptr);
  static std::shared_ptr<Texture2D> from_image(const Image& image);
  bool save_png(const std::filesystem::path& file) const;

  // Shared 4x4 plain textures: the default of an unset texture property.
  static const std::shared_ptr<Texture2D>& white_texture();
  static const std::shared_ptr<Texture2D>& black_texture();
  static const std::shared_ptr<Texture2D>& gray_texture();

 private:
  std::size_t bytes_per_pixel() const { return format_ == TextureFormat::RGBA32 ? 4 : 1; }
  TextureFormat format_;
  bool mipmaps_;
  std::vector<std::uint8_t> pixels_;
};

// The faces of a cube map, in the device's order.
enum class CubemapFace { PositiveX, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };

// Six square RGBA pictures looked up by direction: what a shiny surface reflects ("_Cube"), read
// in a shader as a samplerCube with a world direction. Texels are reached by direction:
// direction(face, x, y) is the world direction through the centre of a face's texel, sample()
// reads the texel a direction meets (the nearest, as the device's lookup picks the face), and
// fill_by_direction paints every texel from its direction. How a face's rows run is the device's
// frame (kept as the device takes it, so uploads need no turning over); make a cube through
// directions, not by face coordinates. Sides are clamped to 1..2048. Call apply() after changes.
class Cubemap final : public Texture {
 public:
  explicit Cubemap(int size, Color fill = Color::black());

  int size() const { return width_; }
  Color get_pixel(CubemapFace face, int x, int y) const;  // clear outside
  void set_pixel(CubemapFace face, int x, int y, Color c);
  void fill(Color c);
  Vec3 direction(CubemapFace face, int x, int y) const;  // unit
  Color sample(Vec3 direction) const;                    // black for a zero direction
  void fill_by_direction(const std::function<Color(Vec3)>& colour);
  void apply() { ++version_; }
  const std::vector<std::uint8_t>& face_pixels(CubemapFace face) const;

  // Shared 1-texel cubes of one colour: the default of an unset cube property.
  static const std::shared_ptr<Cubemap>& white_cube();
  static const std::shared_ptr<Cubemap>& black_cube();
  static const std::shared_ptr<Cubemap>& gray_cube();

 private:
  std::vector<std::uint8_t> faces_[6];
};

enum class RenderTextureFormat {
  Default,  // 8 bits a channel RGBA
  ARGB32,   // the same, asked for by name
  RGB565,   // 16-bit colour, where the device has it
  Depth,    // depth only; sampled as a float in the red channel
};

// A picture on the device: a colour buffer and an optional depth buffer (depth_bits 0, 16 or
// 24). The null device gives it no contents. Temporary render textures come from a pool: a
// released one is handed out again for the same size, depth and format, and one left unused for
// a few frames is freed.
class RenderTexture final : public Texture {
 public:
  RenderTexture(int width, int height, int depth_bits = 24, RenderTextureFormat format = RenderTextureFormat::Default);
  int depth_bits() const { return depth_bits_; }
  RenderTextureFormat format() const { return format_; }
  // Changes the size (the device makes new buffers on next use).
  void set_size(int width, int height);
  bool use_mipmap = false;
  bool is_power_of_two = false;  // a mark kept for the game; sizes are used as given

  static RenderTexture* get_temporary(int width, int height, int depth_bits = 0,
                                      RenderTextureFormat format = RenderTextureFormat::Default);
  static void release_temporary(RenderTexture* texture);
  // Whether `texture` is a pooled temporary handed back (its picture is then nobody's).
  static bool is_released_temporary(const RenderTexture* texture);
  // Called by the renderer once a frame: frees temporaries unused for `max_idle_frames`.
  static void collect_temporaries(int max_idle_frames = 4);
  // Frees every pooled temporary that is not in use (scene unloads, tests).
  static void release_unused_temporaries();
  // Pool counts, for tests and diagnostics.
  static std::size_t temporaries_in_use();
  static std::size_t temporaries_pooled();

 private:
  int depth_bits_;
  RenderTextureFormat format_;
};

}  // namespace engine
