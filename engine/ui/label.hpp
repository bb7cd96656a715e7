// A text label. It keeps the text it was given (its logical text, or the display form when the
// caller shaped it first), and reading it back returns exactly that. Shaping happens only when
// the label is drawn and is cached by text and size in the text service, so an unchanged text
// costs nothing after its first drawing. See engine/text/layout.hpp for how the logical and the
// display forms are kept from being shaped twice.
//
// A label keeps what it drew: its layout (until the shown text, size, wrap, spacing or weight
// changes), its glyph quads (until the layout, the drawn scale, the alignment or the width
// changes, or the atlas is cleared) and the quads it handed the canvas (until any of those, its
// rectangle, a colour, an alpha above it, the effect, the backing or the canvas's matrix or
// layer changes). An unchanged label hands the same quads on every frame.
//
// With an Arabic form set, the label draws the Arabic display form of its text (engine/text/
// arabic.hpp: marks dropped or kept, Arabic-Indic digits) instead of the text itself; a label
// showing an Arabic entry of the text table uses the default form unless it names another.
//
// Readable on any background: a label can be bold, can draw an outline or a drop shadow in its
// effect colour under the text, and can sit on a backing, a filled box behind the drawn text (its
// padding in from the label's aligned side, so the box stays inside the label's rectangle).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/arabic.hpp"
#include "engine/text/layout.hpp"
#include "engine/text/text_service.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {

// Natural: the side a line starts on: left for left-to-right text, right for right-to-left.
enum class TextAlign { Left, Center, Right, Natural };
// Outline: the text's shape grown by `effect_size` all round; Shadow: a copy `effect_size` down
// and to the right.
enum class TextEffect { None, Outline, Shadow };
// 0, 0.5, 1, or -1 for Natural (as TextService::quads takes it).
float align_factor(TextAlign a);

class Label : public Widget {
 public:
  float font_size = 24;  // virtual pixels
  TextAlign alignment = TextAlign::Center;
  bool wrap = false;  // wrap lines at the widget's width
  float line_spacing = 1;
  std::optional<text::ArabicForm> arabic_form;
  bool bold = false;
  TextEffect effect = TextEffect::None;
  Color effect_color{0, 0, 0, 0.9f};  // its alpha times the label's final alpha
  float effect_size = 2;              // virtual pixels
  Color backing = Color::clear();     // the box behind the text; clear: none
  Vec2 backing_padding{12, 4};        // virtual pixels between the text and the box's sides

  Label() { size = {200, 40}; }

  // The text as set, or the text table's entry when the label has a key.
  std::string text() const;
  // Sets the text; a label with a key lets go of it.
  void set_text(std::string_view text);
  const std::string& key() const { return key_; }
  void set_key(std::string_view key);

  // What drawing shows: the text, or its Arabic display form (see above).
  std::string drawn_text() const;
  // The size of the drawn text in virtual pixels (shapes it when not yet cached).
  Vec2 text_size() const;

  void draw(const DrawContext& ctx) override;

 private:
  std::optional<text::ArabicForm> form_in_use() const;
  // `inherited`: the label's inherited alpha, as draw() read it.
  void draw_backing(const DrawContext& ctx, const Rect& r, float text_width, float align, float inherited) const;
  // drawn_text(), made again only when the text, the key, the table (for a keyed label) or the
  // form changed.
  const std::string& shown() const;
  // The layout of shown() at this label's size, wrap width, spacing and weight.
  const text::TextLayout& shown_layout() const;
  // Draws the label again onto recorded_ (the quads draw() hands on).
  void record(const DrawContext& ctx, const text::TextLayout& layout, Rect r, Color fill, float inherited);

  std::string text_;
  std::string key_;
  std::uint64_t text_version_ = 0;  // grows when the text or the key changes
  mutable text::ShapedText shaped_;

  struct ShownFrom {
    std::uint64_t text_version;
    unsigned table_revision;
    std::optional<text::ArabicForm> form;
    bool operator==(const ShownFrom&) const = default;
  };
  mutable std::optional<ShownFrom> shown_from_;
  mutable std::string shown_;
  mutable std::uint64_t shown_version_ = 0;  // grows when shown_ changes

  struct LayoutFrom {
    std::uint64_t shown_version;
    float size, max_width, line_spacing;
    bool bold;
    bool operator==(const LayoutFrom&) const = default;
  };
  mutable std::optional<LayoutFrom> layout_from_;
  mutable std::shared_ptr<const text::TextLayout> layout_;
  mutable std::uint64_t layout_version_ = 0;  // grows when layout_ is replaced

  struct GlyphsFrom {
    std::uint64_t layout_version, atlas_generation;
    float scale, align, box_width;
    bool operator==(const GlyphsFrom&) const = default;
  };
  std::optional<GlyphsFrom> glyphs_from_;
  std::vector<text::GlyphQuad> glyphs_;

  struct DrawnFrom {
    std::uint64_t layout_version, atlas_generation;
    Rect rect;
    float scale;
    TextAlign alignment;
    Color fill, backing;
    float inherited_alpha;
    Vec2 backing_padding;
    TextEffect effect;
    Color effect_color;
    float effect_size;
    Mat3x2 matrix;
    int layer;
    bool operator==(const DrawnFrom&) const = default;
  };
  std::optional<DrawnFrom> drawn_from_;
  RecordingCanvas recorded_;
};

}  // namespace engine::ui
