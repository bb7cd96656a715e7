// The game's fonts: Noto Sans for Latin text, Noto Sans Arabic for Arabic and DejaVu Sans as the
// fallback that covers both (and the Arabic presentation forms), each in a regular and a bold
// face (bold for text that must read over any background: the HUD), loaded from Debian's font
// folders by file name. One FreeType face per file rasterises glyphs; one HarfBuzz font per file shapes.
//
// A missing font is not fatal to the game (a label then draws nothing) but it is reported once,
// with the file names and folders searched, so a machine without fonts-noto-core or
// fonts-dejavu-core says so instead of showing empty screens.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct hb_font_t;
struct FT_FaceRec_;

namespace engine::text {

// Index of a face in the FontSet: the three regular faces in their fixed fallback order, then
// their bold faces in the same order.
enum class FaceId : std::uint8_t {
  Latin = 0,
  Arabic = 1,
  Fallback = 2,
  LatinBold = 3,
  ArabicBold = 4,
  FallbackBold = 5
};
inline constexpr int kFaceCount = 6;
inline constexpr int kRegularFaceCount = 3;
// The bold face of a regular one (a bold face stays itself).
constexpr FaceId bold_face(FaceId f) {
  const int i = static_cast<int>(f);
  return static_cast<FaceId>(i < kRegularFaceCount ? i + kRegularFaceCount : i);
}

// Vertical metrics of a face, in pixels per pixel of font size (multiply by the size).
struct FaceMetrics {
  float ascender = 0.9f;   // above the baseline, positive
  float descender = 0.3f;  // below the baseline, positive
  float line_gap = 0.0f;
};

// Where the font files are looked for: the system folders of fonts-noto-core and
// fonts-dejavu-core, searched recursively.
std::vector<std::filesystem::path> default_font_folders();
// The first file named `file_name` under any of `folders`; empty when none.
std::filesystem::path find_font_file(const std::string& file_name, const std::vector<std::filesystem::path>& folders);

class FontSet {
 public:
  FontSet();
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // Loads the six faces from `folders`. Returns false, with every missing file named in
  // error(), when a face cannot be found or opened; the faces that did load stay usable.
  bool load(const std::vector<std::filesystem::path>& folders = default_font_folders());

  // True when every face is loaded.
  bool complete() const;
  const std::string& error() const { return error_; }

  bool has(FaceId face) const;
  const std::filesystem::path& path(FaceId face) const;
  // The face's glyph for a code point, 0 when it has none (or is not loaded).
  std::uint32_t glyph_index(FaceId face, char32_t c) const;
  hb_font_t* hb_font(FaceId face) const;
  FT_FaceRec_* ft_face(FaceId face) const;
  // HarfBuzz positions are in font units; multiply by this and the pixel size for pixels.
  float units_to_em(FaceId face) const;
  FaceMetrics metrics(FaceId face) const;

 private:
  struct Face;
  struct Library;
  std::unique_ptr<Library> library_;
  std::vector<std::unique_ptr<Face>> faces_;
  std::string error_;
};

// The file names of the six faces, in FaceId order.
const std::vector<std::string>& font_file_names();

}  // namespace engine::text
