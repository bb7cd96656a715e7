/*
 * Keeps texture pixels in main memory and hands out reusable render targets. Texture2D stores its
 * rows bottom first while PNG data and Image run top first, so the import and export paths each
 * flip the rows. Each texture enters a shared map under its id when built and leaves it when
 * destroyed, which lets an id be turned back into a pointer. Temporary render textures live in one
 * shared pool: taking one marks it in use, releasing it makes it reusable, and the collect call
 * destroys those left idle too long.
 */
#include "engine/render/texture.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/render/detail/resource.hpp"

namespace engine {
namespace {

// Ids to textures that exist now. The pointers own nothing: the constructor adds an entry and the
// destructor removes it.
std::unordered_map<std::uint64_t, Texture*>& live_textures() {
  static std::unordered_map<std::uint64_t, Texture*> m;
  return m;
}

// Clamps first, then rounds to nearest: 0.5 gives 127.5 and so 128, and 1.7 gives 255. A byte that
// went through from_byte comes back unchanged.
std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::lround(math::clamp01(v) * 255.0f)); }
float from_byte(std::uint8_t b) { return static_cast<float>(b) / 255.0f; }

// Largest side a texture may have; bigger requests are cut down (and logged) rather than
// allocating gigabytes on a bad number.
constexpr int kMaxSide = 16384;
// Zero and negative sizes become 1, so a texture has at least one pixel.
int sane_side(int v) { return std::clamp(v, 1, kMaxSide); }
// Largest picture a PNG may decode to (64 MiB of RGBA); a side may still be up to kMaxSide.
constexpr std::int64_t kMaxDecodedPixels = std::int64_t{4096} * 4096;

// Writes PNG bytes from an RGBA top-down buffer through stb into a file.
bool write_png(const std::filesystem::path& file, int w, int h, const std::uint8_t* rgba) {
  if (w <= 0 || h <= 0) return false;
  // Truncates at once, so a write that fails later has already lost the file's old content.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    log::error("cannot write " + escape_control(file.string()));
    return false;
  }
  // stb hands over the encoded bytes through a plain function pointer, so the lambda captures
  // nothing and gets the stream through ctx.
  auto sink = [](void* ctx, void* data, int size) {
    static_cast<std::ofstream*>(ctx)->write(static_cast<const char*>(data), size);
  };
  const int ok = stbi_write_png_to_func(sink, &out, w, h, 4, rgba, w * 4);
  // Closing comes before the test because it flushes the last buffered bytes; a full disk may show
  // up only here.
  out.close();
  if (!ok || !out) {
    log::error("writing " + escape_control(file.string()) + " failed");
    return false;
  }
  return true;
}

}  // namespace

// ---- Image

Color Image::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::black();
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  // The sides and the buffer are separate fields that may disagree, so the index is also checked
  // against the bytes present.
  if (i + 3 >= rgba.size()) return Color::black();
  return {from_byte(rgba[i]), from_byte(rgba[i + 1]), from_byte(rgba[i + 2]), from_byte(rgba[i + 3])};
}

bool Image::save_png(const std::filesystem::path& file) const {
  // An empty 0 x 0 image passes this test and is turned away by write_png.
  if (rgba.size() != static_cast<std::size_t>(width) * height * 4) return false;
  return write_png(file, width, height, rgba.data());
}

// ---- Texture

Texture::Texture(int width, int height)
    : width_(sane_side(width)), height_(sane_side(height)), id_(detail::next_resource_id()) {
  live_textures()[id_] = this;
}

Texture::~Texture() {
  // The entry goes before the notification, so a find for this id made during it already gives
  // null.
  live_textures().erase(id_);
  detail::notify_resource_destroyed(detail::ResourceKind::Texture, id_);
}

Texture* Texture::find(std::uint64_t id) {
  auto it = live_textures().find(id);
  return it == live_textures().end() ? nullptr : it->second;
}

// ---- Texture2D

Texture2D::Texture2D(int width, int height, TextureFormat format, Color fill_colour, bool mipmaps)
    : Texture(width, height), format_(format), mipmaps_(mipmaps) {
  // The storage must have its size before fill, which writes just the bytes that exist.
  pixels_.resize(static_cast<std::size_t>(width_) * height_ * bytes_per_pixel());
  fill(fill_colour);
}

Color Texture2D::get_pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * bytes_per_pixel();
  // Alpha8 holds one byte per pixel and reads as white with that alpha.
  if (format_ == TextureFormat::Alpha8) return {1, 1, 1, from_byte(pixels_[i])};
  return {from_byte(pixels_[i]), from_byte(pixels_[i + 1]), from_byte(pixels_[i + 2]), from_byte(pixels_[i + 3])};
}

void Texture2D::set_pixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * bytes_per_pixel();
  if (format_ == TextureFormat::Alpha8) {
    pixels_[i] = to_byte(c.a);
    return;
  }
  pixels_[i] = to_byte(c.r);
  pixels_[i + 1] = to_byte(c.g);
  pixels_[i + 2] = to_byte(c.b);
  pixels_[i + 3] = to_byte(c.a);
}

// Pixel centres lie at half steps, hence the 0.5. In a texture 4 wide, u = 0.5 gives fx = 1.5:
// columns 1 and 2 in equal parts. At u = 0, fx is -0.5, which blends columns -1 and 0 after
// wrapping: column 0 twice when clamped, columns 3 and 0 otherwise.
Color Texture2D::get_pixel_bilinear(float u, float v) const {
  const float fx = u * width_ - 0.5f;
  const float fy = v * height_ - 0.5f;
  // Floor, not a plain cast: -0.5 must go to -1, or the blend weight would turn negative.
  const int x0 = static_cast<int>(std::floor(fx));
  const int y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - x0;
  const float ty = fy - y0;
  auto wrap = [this](int i, int n) {
    if (wrap_mode == WrapMode::Clamp) return std::clamp(i, 0, n - 1);
    // The remainder keeps the sign in C++: -1 % 4 is -1, and adding 4 makes it 3. The second
    // remainder brings values already in range back below n.
    return ((i % n) + n) % n;
  };
  auto px = [&](int x, int y) { return get_pixel(wrap(x, width_), wrap(y, height_)); };
  const Color a = Color::lerp(px(x0, y0), px(x0 + 1, y0), tx);
  const Color b = Color::lerp(px(x0, y0 + 1), px(x0 + 1, y0 + 1), tx);
  return Color::lerp(a, b, ty);
}

void Texture2D::fill(Color c) {
  if (format_ == TextureFormat::Alpha8) {
    std::fill(pixels_.begin(), pixels_.end(), to_byte(c.a));
    return;
  }
  const std::uint8_t px[4] = {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
  for (std::size_t i = 0; i + 3 < pixels_.size(); i += 4) std::memcpy(&pixels_[i], px, 4);
}

// Takes exactly one full picture in the texture's own format; any other byte count changes nothing
// and gives false. With a height of 4, source row 0 lands in stored row 3.
bool Texture2D::set_pixels_top_down(const std::uint8_t* data, std::size_t bytes) {
  const std::size_t row = static_cast<std::size_t>(width_) * bytes_per_pixel();
  if (!data || bytes != row * height_) return false;
  for (int y = 0; y < height_; ++y)
    std::memcpy(&pixels_[static_cast<std::size_t>(height_ - 1 - y) * row], data + static_cast<std::size_t>(y) * row,
                row);
  return true;
}

// The old picture is dropped, not scaled. The new pixels are complete before apply is called.
void Texture2D::resize(int width, int height, Color fill_colour) {
  width_ = sane_side(width);
  height_ = sane_side(height);
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * bytes_per_pixel(), 0);
  fill(fill_colour);
  apply();
}

Image Texture2D::to_image() const {
  Image img;
  img.width = width_;
  img.height = height_;
  img.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const std::size_t src = (static_cast<std::size_t>(y) * width_ + x) * bytes_per_pixel();
      // The opposite flip to set_pixels_top_down, always to four bytes per pixel, with Alpha8
      // widened to white plus its alpha.
      const std::size_t dst = (static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 4;
      if (format_ == TextureFormat::Alpha8) {
        img.rgba[dst] = img.rgba[dst + 1] = img.rgba[dst + 2] = 255;
        img.rgba[dst + 3] = pixels_[src];
      } else {
        std::memcpy(&img.rgba[dst], &pixels_[src], 4);
      }
    }
  return img;
}

std::shared_ptr<Texture2D> Texture2D::from_png_bytes(const std::uint8_t* data, std::size_t size, std::string* error) {
  // stb takes the length as an int, so a larger size could not be passed on.
  if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
    if (error) *error = "no data";
    return nullptr;
  }
  // The size comes from the header, before anything is decoded: a small file can claim a picture
  // of gigabytes (16384 x 16384 compresses to about a megabyte).
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels)) {
    if (error) *error = stbi_failure_reason();
    return nullptr;
  }
  // Both limits count: 16384 x 1024 is exactly the pixel limit and passes, 16384 x 1025 does not.
  // The product is taken in 64 bits to keep it from overflowing.
  if (w > kMaxSide || h > kMaxSide || static_cast<std::int64_t>(w) * h > kMaxDecodedPixels) {
    if (error)
      *error = "picture too large: " + std::to_string(w) + " x " + std::to_string(h) + " pixels (at most " +
               std::to_string(kMaxDecodedPixels) + " pixels, 4096 x 4096, and " + std::to_string(kMaxSide) +
               " on a side)";
    return nullptr;
  }
  // The final 4 asks for RGBA whatever the file holds; channels still reports the file's own
  // count, so it must not be used to size the buffer.
  unsigned char* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!px) {
    if (error) *error = stbi_failure_reason();
    return nullptr;
  }
  auto tex = std::make_shared<Texture2D>(w, h);
  tex->set_pixels_top_down(px, static_cast<std::size_t>(w) * h * 4);
  // The buffer belongs to stb and has been copied by now.
  stbi_image_free(px);
  return tex;
}

std::shared_ptr<Texture2D> Texture2D::load_png(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + file.string();
    return nullptr;
  }
  // An empty file gives no bytes and ends as the "no data" error of from_png_bytes.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto tex = from_png_bytes(bytes.data(), bytes.size(), error);
  if (tex) tex->name = file.stem().string();
  return tex;
}

std::shared_ptr<Texture2D> Texture2D::from_image(const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
    return nullptr;
  auto tex = std::make_shared<Texture2D>(image.width, image.height);
  tex->set_pixels_top_down(image.rgba.data(), image.rgba.size());
  return tex;
}

bool Texture2D::save_png(const std::filesystem::path& file) const { return to_image().save_png(file); }

// Built on first use and shared by all callers, so drawing into it would change it for everyone.
const std::shared_ptr<Texture2D>& Texture2D::white_texture() {
  static const auto t = [] {
    auto x = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32, Color::white(), false);
    x->name = "white";
    return x;
  }();
  return t;
}
const std::shared_ptr<Texture2D>& Texture2D::black_texture() {
  static const auto t = [] {
    auto x = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32, Color::black(), false);
    x->name = "black";
    return x;
  }();
  return t;
}
const std::shared_ptr<Texture2D>& Texture2D::gray_texture() {
  static const auto t = [] {
    auto x = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32, Color(0.5f, 0.5f, 0.5f, 1), false);
    x->name = "gray";
    return x;
  }();
  return t;
}

// ---- RenderTexture and its pool

RenderTexture::RenderTexture(int width, int height, int depth_bits, RenderTextureFormat format)
    : Texture(width, height),
      depth_bits_(depth_bits <= 0    ? 0
                  : depth_bits <= 16 ? 16
                                     : 24),
      format_(format) {
  // Both names mean one format here; get_temporary folds them the same way so that its comparison
  // finds a match.
  if (format_ == RenderTextureFormat::ARGB32) format_ = RenderTextureFormat::Default;
  wrap_mode = WrapMode::Clamp;
}

// The object and its id stay the same; the raised version is what tells the change, and it rises
// even when the size is equal.
void RenderTexture::set_size(int width, int height) {
  width_ = sane_side(width);
  height_ = sane_side(height);
  ++version_;
}

namespace {
struct PoolEntry {
  std::unique_ptr<RenderTexture> texture;
  bool in_use = false;
  int idle_frames = 0;
};
std::vector<PoolEntry>& pool() {
  static std::vector<PoolEntry> p;
  return p;
}
}  // namespace

RenderTexture* RenderTexture::get_temporary(int width, int height, int depth_bits, RenderTextureFormat format) {
  // Must round as the constructor does: a request for 20 bits is stored as 24 and would otherwise
  // never match its pooled texture.
  const int depth = depth_bits <= 0 ? 0 : depth_bits <= 16 ? 16 : 24;
  if (format == RenderTextureFormat::ARGB32) format = RenderTextureFormat::Default;
  for (PoolEntry& e : pool()) {
    if (!e.in_use && e.texture->width() == sane_side(width) && e.texture->height() == sane_side(height) &&
        e.texture->depth_bits() == depth && e.texture->format() == format) {
      e.in_use = true;
      e.idle_frames = 0;
      // Reuse resets just the entry's bookkeeping; settings the last user changed on the texture
      // remain.
      return e.texture.get();
    }
  }
  PoolEntry e;
  e.texture = std::make_unique<RenderTexture>(width, height, depth, format);
  e.texture->name = "temporary";
  e.in_use = true;
  pool().push_back(std::move(e));
  // The local entry is empty after the move, so the pointer comes from the pool. It stays valid
  // when the vector grows, because the texture itself is held on the heap.
  return pool().back().texture.get();
}

// The texture is not destroyed here: the pointer lives on until a collection, but another
// get_temporary may hand it out meanwhile.
void RenderTexture::release_temporary(RenderTexture* texture) {
  if (!texture) return;
  for (PoolEntry& e : pool())
    if (e.texture.get() == texture) {
      e.in_use = false;
      e.idle_frames = 0;
      return;
    }
  log::warning("release_temporary: not a temporary render texture");
}

// Compares addresses without reading through the pointer. A texture that is not in the pool gives
// false, just like one in use.
bool RenderTexture::is_released_temporary(const RenderTexture* texture) {
  for (const PoolEntry& e : pool())
    if (e.texture.get() == texture) return !e.in_use;
  return false;
}

void RenderTexture::collect_temporaries(int max_idle_frames) {
  auto& p = pool();
  // Counts before comparing: with a limit of 2, a released texture survives two calls and goes on
  // the third. The count means frames when this is called once a frame.
  for (PoolEntry& e : p)
    if (!e.in_use) ++e.idle_frames;
  p.erase(
      std::remove_if(p.begin(), p.end(),
                     [max_idle_frames](const PoolEntry& e) { return !e.in_use && e.idle_frames > max_idle_frames; }),
      p.end());
}

// Drops idle textures however recently they were released; those in use stay.
void RenderTexture::release_unused_temporaries() {
  auto& p = pool();
  p.erase(std::remove_if(p.begin(), p.end(), [](const PoolEntry& e) { return !e.in_use; }), p.end());
}

std::size_t RenderTexture::temporaries_in_use() {
  return static_cast<std::size_t>(
      std::count_if(pool().begin(), pool().end(), [](const PoolEntry& e) { return e.in_use; }));
}
// Counts idle entries as well as those in use.
std::size_t RenderTexture::temporaries_pooled() { return pool().size(); }

}  // namespace engine
