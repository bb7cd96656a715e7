/*
 * Finds a fixed list of font files on disk and opens each with both FreeType and HarfBuzz, keeping
 * the pair in one slot per face. load() fills the slots and gathers readable errors; the accessors
 * look a slot up by FaceId and give a neutral value when it is empty. FreeType faces depend on the
 * shared library handle, so they have to be released before it.
 */
#include "engine/text/font.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <system_error>

namespace engine::text {

// Owns the FreeType handle; a null ft records that initialisation failed, and load() tests it
// before opening anything.
struct FontSet::Library {
  FT_Library ft = nullptr;
  Library() {
    if (FT_Init_FreeType(&ft) != 0) ft = nullptr;
  }
  ~Library() {
    if (ft) FT_Done_FreeType(ft);
  }
};

struct FontSet::Face {
  std::filesystem::path path;
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;
  float units_to_em = 1.0f / 1000.0f;
  FaceMetrics metrics;
  // Either handle may be null, since load() discards a half-built face when a later step fails.
  ~Face() {
    if (hb) hb_font_destroy(hb);
    if (ft) FT_Done_Face(ft);
  }
};

// The position in this list is the face's slot number, so the order must match FaceId and the
// length must cover kFaceCount.
const std::vector<std::string>& font_file_names() {
  static const std::vector<std::string> names = {"NotoSans-Regular.ttf",    "NotoSansArabic-Regular.ttf",
                                                 "DejaVuSans.ttf",          "NotoSans-Bold.ttf",
                                                 "NotoSansArabic-Bold.ttf", "DejaVuSans-Bold.ttf"};
  return names;
}

std::vector<std::filesystem::path> default_font_folders() {
  return {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype",
          "/usr/share/fonts"};
}

std::filesystem::path find_font_file(const std::string& file_name, const std::vector<std::filesystem::path>& folders) {
  namespace fs = std::filesystem;
  // Earlier folders win, and within a folder a direct hit is tried before the slower recursive
  // walk. The error_code overloads turn an unreadable or absent folder into a miss, not an
  // exception.
  for (const fs::path& folder : folders) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) continue;
    const fs::path direct = folder / file_name;
    if (fs::is_regular_file(direct, ec)) return direct;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      if (it->path().filename() == file_name && it->is_regular_file(ec)) return it->path();
    }
  }
  return {};
}

// The slots exist from the start, all empty, so the accessors can index them before load() has
// run.
FontSet::FontSet() : library_(std::make_unique<Library>()) { faces_.resize(kFaceCount); }

FontSet::~FontSet() {
  faces_.clear();  // faces before the library that owns them
  library_.reset();
}

bool FontSet::load(const std::vector<std::filesystem::path>& folders) {
  error_.clear();
  if (!library_->ft) {
    error_ = "FreeType could not be initialised";
    return false;
  }
  std::string folder_list;
  for (const auto& f : folders) folder_list += (folder_list.empty() ? "" : ", ") + f.string();

  const auto& names = font_file_names();
  for (int i = 0; i < kFaceCount; ++i) {
    // Emptied first, so a face that fails on a second load() leaves an empty slot and not the old
    // font.
    faces_[i].reset();
    const std::filesystem::path file = find_font_file(names[i], folders);
    if (file.empty()) {
      error_ += "font file " + names[i] + " not found under " + folder_list +
                " (Debian packages fonts-noto-core and fonts-dejavu-core); ";
      continue;
    }
    auto face = std::make_unique<Face>();
    face->path = file;
    if (FT_New_Face(library_->ft, file.c_str(), 0, &face->ft) != 0) {
      face->ft = nullptr;
      error_ += "font file " + file.string() + " could not be opened by FreeType; ";
      continue;
    }
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
    if (!blob) {
      error_ += "font file " + file.string() + " could not be read by HarfBuzz; ";
      // Leaving this pass destroys the local Face, which closes the FreeType face already opened.
      continue;
    }
    hb_face_t* hface = hb_face_create(blob, 0);
    // HarfBuzz objects are reference counted: the face keeps its own reference to the blob, and
    // the font to the face, so the local ones are dropped.
    hb_blob_destroy(blob);
    face->hb = hb_font_create(hface);
    const unsigned upem = hb_face_get_upem(hface);
    hb_face_destroy(hface);
    hb_ot_font_set_funcs(face->hb);
    // Unhinted shaping at the design grid: positions scale linearly with the pixel size.
    hb_font_set_scale(face->hb, static_cast<int>(upem), static_cast<int>(upem));
    face->units_to_em = 1.0f / static_cast<float>(upem ? upem : 1000);
    hb_font_extents_t ext{};
    if (hb_font_get_h_extents(face->hb, &ext)) {
      face->metrics.ascender = static_cast<float>(ext.ascender) * face->units_to_em;
      // HarfBuzz gives a descender below the baseline as negative, and the sign is flipped here:
      // with 1000 units per em, -250 becomes 0.25.
      face->metrics.descender = static_cast<float>(-ext.descender) * face->units_to_em;
      face->metrics.line_gap = static_cast<float>(ext.line_gap) * face->units_to_em;
    }
    faces_[i] = std::move(face);
  }
  // Each message added in the loop ends in "; ", so the text is at least two characters long here.
  if (!error_.empty()) error_.resize(error_.size() - 2);  // the last "; "
  // False when even one face is absent, yet the faces that did load stay usable through has() and
  // the accessors.
  return complete();
}

bool FontSet::complete() const {
  for (const auto& f : faces_)
    if (!f || !f->hb) return false;
  return true;
}

bool FontSet::has(FaceId face) const {
  const auto& f = faces_[static_cast<int>(face)];
  return f && f->hb && f->ft;
}

const std::filesystem::path& FontSet::path(FaceId face) const {
  static const std::filesystem::path none;
  const auto& f = faces_[static_cast<int>(face)];
  return f ? f->path : none;
}

std::uint32_t FontSet::glyph_index(FaceId face, char32_t c) const {
  if (!has(face)) return 0;
  hb_codepoint_t g = 0;
  // Zero stands for both an unloaded face and a character the font lacks, as glyph 0 is the
  // missing-glyph shape.
  return hb_font_get_nominal_glyph(faces_[static_cast<int>(face)]->hb, c, &g) ? g : 0;
}

// The pointer stays owned by the set and dangles after the next load() or the set's destruction;
// the same holds for ft_face().
hb_font_t* FontSet::hb_font(FaceId face) const { return has(face) ? faces_[static_cast<int>(face)]->hb : nullptr; }

FT_FaceRec_* FontSet::ft_face(FaceId face) const { return has(face) ? faces_[static_cast<int>(face)]->ft : nullptr; }

float FontSet::units_to_em(FaceId face) const {
  return has(face) ? faces_[static_cast<int>(face)]->units_to_em : 1.0f / 1000.0f;
}

FaceMetrics FontSet::metrics(FaceId face) const {
  return has(face) ? faces_[static_cast<int>(face)]->metrics : FaceMetrics{};
}

}  // namespace engine::text
