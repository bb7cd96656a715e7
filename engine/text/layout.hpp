// Text layout: turns a label's text into lines of positioned glyphs, ready to draw left to right.
//
// How the two Arabic forms fit together (the one rule that keeps text from being shaped twice):
// - Logical text (as typed, stored and kept by every label) goes through the full path here:
//   FriBidi finds the paragraph direction and the bidi levels, the text is cut into runs of one
//   level, script and face, HarfBuzz shapes each run (it does the Arabic joining itself, from the
//   logical order), lines are wrapped in logical order, and each line's runs are then put in
//   display order (Unicode rule L2). A paragraph is right-to-left when it holds a right-to-left
//   letter, as in the Arabic display form, so both paths agree on where an English word or a
//   number inside an Arabic sentence goes.
// - A display form made by arabic_display() (engine/text/arabic.hpp: presentation forms, already
//   joined and already in display order) is recognised by its presentation-form code points and
//   is laid out as it stands: no bidi pass, no reordering, HarfBuzz only maps the code points to
//   glyphs and positions them left to right. Wrapping such a line takes its words from the right
//   end first, since that is where a right-to-left sentence begins.
// So game code may set a label's text in either form (the screens' "set, read back, shape for
// display, set again" leaves the display form on the label), and neither is shaped a second time.
// The character rules of the display form (dropped diacritics, Arabic-Indic digits) live only in
// arabic.cpp; a label asks for them by holding an ArabicForm (engine/ui/label.hpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font.hpp"

namespace engine::text {

struct PositionedGlyph {
  FaceId face = FaceId::Latin;
  std::uint32_t glyph = 0;  // glyph index in the face
  float x = 0;              // pen position of the glyph origin, pixels from the line's left edge
  float y = 0;              // offset from the baseline, pixels, positive up
  float advance = 0;
  std::uint32_t cluster = 0;  // index of the first code point it draws, in the paragraph's text
};

struct LayoutLine {
  std::vector<PositionedGlyph> glyphs;  // in display order, left to right
  float width = 0;                      // pixels, trailing spaces excluded
  float baseline = 0;                   // pixels down from the layout's top
  bool rtl = false;                     // the paragraph direction of the line
  std::uint32_t paragraph = 0;          // index of the '\n'-separated paragraph it belongs to
  std::uint32_t first = 0, end = 0;     // code point range of the line within its paragraph
};

struct LayoutOptions {
  float size = 24;         // font size in pixels (the em)
  float max_width = 0;     // wrap lines longer than this (pixels); 0: no wrapping
  float line_spacing = 1;  // multiple of the natural line height
  bool bold = false;       // the bold faces (each falls back to its regular face for a missing glyph)
};

struct TextLayout {
  std::vector<LayoutLine> lines;
  float size = 0;    // the font size it was made for, pixels
  float width = 0;   // widest line, pixels
  float height = 0;  // all lines, pixels
  float line_height = 0;
  float ascent = 0;           // of the first line, pixels
  bool display_form = false;  // the text was a display form and was laid out as it stands
  bool complete = true;       // every face the text needed was loaded
};

// True when the text holds Arabic presentation forms (U+FB50..U+FDFF, U+FE70..U+FEFC), i.e. it
// is a display form that is already joined and in display order.
bool is_display_form(std::u32string_view text);

// Lays out `utf8` with the faces of `fonts` (missing faces are skipped; `complete` tells).
TextLayout layout_text(const FontSet& fonts, std::string_view utf8, const LayoutOptions& options);

// The visual order of code points of one line: the cluster of every glyph, left to right, with
// repeats of one cluster (a letter and its marks) dropped. Used by tests and the caret of input
// fields.
std::vector<std::uint32_t> visual_clusters(const LayoutLine& line);

}  // namespace engine::text
