/*
 * Turns UTF-8 text into positioned glyph lines. layout_text() splits the text at newlines, and
 * layout_paragraph() takes each piece through bidi levels, face and script runs, shaping, wrapping
 * and display ordering. Shaping comes before wrapping because line breaks need measured widths,
 * and ordering comes after it because it works on one line's pieces. Every stage shares code point
 * indexes into the paragraph: HarfBuzz clusters link glyphs back to them, so widths, break
 * positions and line ranges all use the same numbering.
 */
#include "engine/text/layout.hpp"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

#include "engine/text/utf8.hpp"

namespace engine::text {
namespace {

bool in_arabic_blocks(char32_t c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
         (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Stops at U+FEFC, so a U+FEFF in ordinary text does not turn it into a display form, although
// in_arabic_blocks() accepts it.
bool is_presentation_form(char32_t c) { return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC); }

bool is_break_space(char32_t c) { return c == U' ' || c == U'\t'; }

bool is_mark(hb_unicode_general_category_t gc) {
  return gc == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || gc == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         gc == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

bool is_neutral_script(hb_script_t s) {
  return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// The face that draws `c`: Arabic letters from Noto Sans Arabic, the rest from Noto Sans, DejaVu
// for whatever those lack. Marks and neutral characters (spaces, digits, punctuation) stay in the
// face of the text before them when it has them, so a run is not cut at every space. Bold text
// tries the three bold faces in that order first, then the regular ones.
FaceId choose_face(const FontSet& fonts, char32_t c, hb_unicode_funcs_t* uf, const FaceId* prev, bool bold) {
  // The glyph test comes first: a mark or space missing from the previous face must go through the
  // full search below.
  if (prev && fonts.glyph_index(*prev, c) != 0) {
    if (is_mark(hb_unicode_general_category(uf, c)) || is_neutral_script(hb_unicode_script(uf, c))) return *prev;
  }
  static constexpr FaceId arabic_order[] = {FaceId::Arabic, FaceId::Fallback, FaceId::Latin};
  static constexpr FaceId latin_order[] = {FaceId::Latin, FaceId::Fallback, FaceId::Arabic};
  const FaceId* regular = in_arabic_blocks(c) ? arabic_order : latin_order;
  FaceId order[kFaceCount];
  int count = 0;
  if (bold)
    for (int i = 0; i < kRegularFaceCount; ++i) order[count++] = bold_face(regular[i]);
  for (int i = 0; i < kRegularFaceCount; ++i) order[count++] = regular[i];
  for (int i = 0; i < count; ++i)
    if (fonts.glyph_index(order[i], c) != 0) return order[i];
  // No face has the glyph, so the first loaded one is taken. When none is loaded, the returned
  // face fails has(), which the caller uses to clear `complete`.
  for (int i = 0; i < count; ++i)
    if (fonts.has(order[i])) return order[i];  // draws the face's missing-glyph box
  return order[0];
}

struct Run {
  std::uint32_t start, end;
  FriBidiLevel level;
  FaceId face;
  hb_script_t script;
  std::vector<PositionedGlyph> glyphs;  // in HarfBuzz's output order (visual within the run)
};

// Scripts for HarfBuzz: neutral characters take the script of the text around them.
std::vector<hb_script_t> resolve_scripts(std::u32string_view text, hb_unicode_funcs_t* uf) {
  // Two passes are needed. Forward, neutrals copy the script before them; leading ones have none
  // and stay COMMON. Backward, those take the script after them, so in "12 ab" the digits and
  // space become Latin. Text with only neutrals becomes Latin as well.
  std::vector<hb_script_t> scripts(text.size(), HB_SCRIPT_COMMON);
  hb_script_t last = HB_SCRIPT_COMMON;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const hb_script_t s = hb_unicode_script(uf, text[i]);
    if (!is_neutral_script(s)) last = s;
    scripts[i] = is_neutral_script(s) ? last : s;
  }
  hb_script_t next = HB_SCRIPT_LATIN;
  for (std::size_t i = text.size(); i-- > 0;) {
    if (!is_neutral_script(scripts[i]))
      next = scripts[i];
    else
      scripts[i] = next;
  }
  return scripts;
}

void shape_run(const FontSet& fonts, std::u32string_view para, Run& run, bool rtl, float size) {
  hb_font_t* font = fonts.hb_font(run.face);
  // Without a font the run keeps no glyphs, so its code points have zero width and draw nothing.
  if (!font) return;
  hb_buffer_t* buf = hb_buffer_create();
  // The whole paragraph is passed, with the run as a slice of it, so HarfBuzz sees the
  // neighbouring letters when joining Arabic across a run edge. It also makes cluster values
  // paragraph indexes, which the caller relies on.
  hb_buffer_add_utf32(buf, reinterpret_cast<const std::uint32_t*>(para.data()), static_cast<int>(para.size()),
                      run.start, static_cast<int>(run.end - run.start));
  // The direction is set explicitly because a display form must run left to right even though its
  // script is Arabic.
  hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buf, run.script);
  hb_buffer_set_language(
      buf, run.script == HB_SCRIPT_ARABIC ? hb_language_from_string("ar", -1) : hb_language_from_string("en", -1));
  hb_shape(font, buf, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
  // Positions come in font units; this factor turns them into pixels at the requested size.
  const float scale = fonts.units_to_em(run.face) * size;
  run.glyphs.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    PositionedGlyph g;
    g.face = run.face;
    g.glyph = info[i].codepoint;
    g.cluster = info[i].cluster;
    g.advance = static_cast<float>(pos[i].x_advance) * scale;
    g.x = static_cast<float>(pos[i].x_offset) * scale;  // offset for now; the pen is added per line
    g.y = static_cast<float>(pos[i].y_offset) * scale;
    run.glyphs.push_back(g);
  }
  hb_buffer_destroy(buf);
}

struct Range {
  std::uint32_t first, end;
};

// Greedy wrapping over positions 0..n-1 in reading order. A line ends before a space or, for a
// word wider than the line, before any position where `can_break_before` holds.
std::vector<Range> wrap(std::size_t n, const std::vector<float>& width, const std::vector<bool>& space,
                        const std::vector<bool>& can_break_before, float max_width) {
  std::vector<Range> out;
  std::size_t start = 0;
  while (start < n && space[start]) ++start;
  // No width limit: one line, with the spaces at both ends trimmed off.
  if (max_width <= 0) {
    std::size_t end = n;
    while (end > start && space[end - 1]) --end;
    out.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end)});
    return out;
  }
  // Empty or all-space input still yields one empty range, so a blank paragraph keeps its line.
  if (start >= n) out.push_back({0, 0});
  while (start < n) {
    float w = 0;
    // brk_end is where the line would end at the last space seen, brk_next where the following
    // line would start. With widths of 10 and a limit of 35, "ab cd" overflows at index 3, so the
    // lines are 0..2 and 3..5.
    std::size_t i = start, brk_end = 0, brk_next = 0;
    bool have_break = false, overflow = false;
    for (; i < n; ++i) {
      if (space[i]) {
        if (i > start) {
          have_break = true;
          brk_end = i;
          brk_next = i + 1;
        }
      } else if (w + width[i] > max_width && i > start && width[i] > 0) {
        // Spaces never get here, so they may hang past the limit. Zero-width positions, such as
        // the later letters of a ligature, cannot overflow either, and the first position of a
        // line is accepted however wide it is.
        overflow = true;
        break;
      }
      w += width[i];
    }
    std::size_t end = n, next = n;
    if (overflow) {
      if (have_break) {
        end = brk_end;
        next = brk_next;
      } else {
        // One word fills the line: step back to a cluster start so that a ligature or a letter
        // with its marks is not split. At least one position is kept, even if that cuts a cluster.
        std::size_t cut = i;
        while (cut > start + 1 && !can_break_before[cut]) --cut;
        end = next = cut;
      }
    }
    while (end > start && space[end - 1]) --end;
    out.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end)});
    // Guarantees progress, so the loop ends.
    start = std::max(next, start + 1);
    while (start < n && space[start]) ++start;
  }
  return out;
}

// Unicode rule L2 on the pieces of one line: from the highest level down to the lowest odd level,
// every sequence of pieces at that level or above is reversed.
void reorder_pieces(std::vector<Run*>& pieces) {
  if (pieces.empty()) return;
  FriBidiLevel top = 0, low_odd = 255;
  for (Run* p : pieces) {
    top = std::max(top, p->level);
    if (p->level % 2) low_odd = std::min(low_odd, p->level);
  }
  // Levels 1, 2, 1 for pieces A, B, C: level 2 reverses B alone, level 1 reverses all three,
  // giving C, B, A. Glyphs inside a piece are not touched, as HarfBuzz has already put them in
  // visual order.
  for (int lvl = top; lvl >= low_odd && lvl > 0; --lvl) {
    for (std::size_t i = 0; i < pieces.size();) {
      if (pieces[i]->level < lvl) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < pieces.size() && pieces[j]->level >= lvl) ++j;
      std::reverse(pieces.begin() + static_cast<std::ptrdiff_t>(i), pieces.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
}

struct ParagraphResult {
  std::vector<LayoutLine> lines;
  bool used[kFaceCount] = {};
};

// Lays out one paragraph, without its newline. `complete` is only ever cleared here, so one result
// can gather over several paragraphs. Line ranges and clusters count from the start of this
// paragraph, not of the whole text.
ParagraphResult layout_paragraph(const FontSet& fonts, std::u32string_view para, const LayoutOptions& opt,
                                 bool display_form, bool& complete) {
  ParagraphResult result;
  const std::size_t n = para.size();
  hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();

  // Levels: FriBidi for logical text; a display form is already in display order.
  std::vector<FriBidiLevel> levels(n, 0);
  bool rtl = false;
  if (display_form) {
    // Levels stay 0 for a display form; rtl then only marks the lines and selects mirrored
    // wrapping.
    rtl = std::any_of(para.begin(), para.end(), [](char32_t c) { return in_arabic_blocks(c); });
  } else if (n > 0) {
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    const auto* chars = reinterpret_cast<const FriBidiChar*>(para.data());
    fribidi_get_bidi_types(chars, static_cast<FriBidiStrIndex>(n), types.data());
    fribidi_get_bracket_types(chars, static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
    // One strong right-to-left letter anywhere decides the direction, even when the paragraph
    // opens with a Latin word. Digits alone do not count.
    rtl = std::any_of(types.begin(), types.end(),
                      [](FriBidiCharType t) { return t == FRIBIDI_TYPE_RTL || t == FRIBIDI_TYPE_AL; });
    FriBidiParType base = rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    // Zero means that FriBidi failed; the paragraph then gets one uniform level in its base
    // direction.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n), &base,
                                            levels.data()) == 0)
      std::fill(levels.begin(), levels.end(), rtl ? 1 : 0);
  }

  // Runs of one level, face and script.
  const std::vector<hb_script_t> scripts = resolve_scripts(para, uf);
  std::vector<Run> runs;
  for (std::size_t i = 0; i < n; ++i) {
    // Points into the last run, so it must be used before push_back() below can move the runs.
    const FaceId* prev = runs.empty() ? nullptr : &runs.back().face;
    const FaceId face = choose_face(fonts, para[i], uf, prev, opt.bold);
    if (!fonts.has(face)) complete = false;
    if (!runs.empty() && runs.back().level == levels[i] && runs.back().face == face &&
        runs.back().script == scripts[i]) {
      runs.back().end = static_cast<std::uint32_t>(i + 1);
    } else {
      runs.push_back(
          {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1), levels[i], face, scripts[i], {}});
    }
  }
  std::vector<float> width(n, 0);
  // The extra slot marks the end of the text as a valid break, since wrap() may test a position
  // equal to n.
  std::vector<bool> cluster_start(n + 1, false);
  cluster_start[n] = true;
  for (Run& r : runs) {
    shape_run(fonts, para, r, !display_form && (r.level % 2) == 1, opt.size);
    result.used[static_cast<int>(r.face)] = true;
    for (const PositionedGlyph& g : r.glyphs) {
      if (g.cluster < n) {
        // Glyphs of one cluster add up at its first code point. The other code points of the
        // cluster keep width 0 and are not cluster starts, which stops wrap() from breaking there.
        width[g.cluster] += g.advance;
        cluster_start[g.cluster] = true;
      }
    }
  }

  std::vector<bool> space(n);
  for (std::size_t i = 0; i < n; ++i) space[i] = is_break_space(para[i]);

  // A right-to-left display form reads from its right end: wrap it mirrored.
  const bool mirrored = display_form && rtl;
  std::vector<Range> ranges;
  if (!mirrored) {
    ranges = wrap(n, width, space, cluster_start, opt.max_width);
  } else {
    // Widths and spaces are reversed so that wrap() can start from the right end. A break before
    // mirrored position i is the boundary before original position n - i. Ranges are flipped back
    // the same way: with n = 10, mirrored 0..4 becomes 6..10.
    std::vector<float> w2(width.rbegin(), width.rend());
    std::vector<bool> s2(space.rbegin(), space.rend());
    std::vector<bool> b2(n + 1, true);
    for (std::size_t i = 1; i < n; ++i) b2[i] = cluster_start[n - i];
    for (const Range& r : wrap(n, w2, s2, b2, opt.max_width))
      ranges.push_back({static_cast<std::uint32_t>(n - r.end), static_cast<std::uint32_t>(n - r.first)});
  }

  for (const Range& range : ranges) {
    LayoutLine line;
    line.rtl = rtl;
    line.first = range.first;
    line.end = range.end;
    // Each run clipped to the line, then the pieces put in display order.
    std::vector<Run> clipped;
    clipped.reserve(runs.size());
    for (const Run& r : runs) {
      if (r.end <= range.first || r.start >= range.end) continue;
      Run piece{std::max(r.start, range.first), std::min(r.end, range.end), r.level, r.face, r.script, {}};
      // Glyphs are picked by cluster and not shaped again, so letters keep the forms they had in
      // the unbroken paragraph. Spaces trimmed by wrap() fall outside the range and add nothing to
      // the line's width.
      for (const PositionedGlyph& g : r.glyphs)
        if (g.cluster >= range.first && g.cluster < range.end) piece.glyphs.push_back(g);
      clipped.push_back(std::move(piece));
    }
    std::vector<Run*> order;
    // Pointers are taken only once `clipped` is full, as growth could move its elements.
    for (Run& r : clipped) order.push_back(&r);
    if (!display_form) reorder_pieces(order);
    float pen = 0;
    for (Run* r : order) {
      for (PositionedGlyph g : r->glyphs) {
        // g.x held only the shaping offset; adding the pen makes it a line position. The pen moves
        // by the advance alone, so an offset mark does not shift the glyphs after it.
        g.x += pen;
        pen += g.advance;
        line.glyphs.push_back(g);
      }
    }
    line.width = pen;
    result.lines.push_back(std::move(line));
  }
  return result;
}

}  // namespace

bool is_display_form(std::u32string_view text) { return std::any_of(text.begin(), text.end(), is_presentation_form); }

TextLayout layout_text(const FontSet& fonts, std::string_view utf8, const LayoutOptions& options) {
  TextLayout out;
  const std::u32string text = utf8_to_utf32(utf8);
  out.size = options.size;
  // Decided once for the whole text: a presentation form in one paragraph makes every paragraph
  // skip the bidi pass.
  out.display_form = is_display_form(text);
  if (text.empty()) return out;

  bool used[kFaceCount] = {};
  std::uint32_t paragraph = 0;
  std::size_t start = 0;
  // The test is <= so that a trailing newline gives a last, empty paragraph: "a\n" makes two
  // lines.
  while (start <= text.size()) {
    std::size_t end = text.find(U'\n', start);
    if (end == std::u32string::npos) end = text.size();
    std::u32string_view para(text.data() + start, end - start);
    if (!para.empty() && para.back() == U'\r') para.remove_suffix(1);
    ParagraphResult r = layout_paragraph(fonts, para, options, out.display_form, out.complete);
    for (int i = 0; i < kFaceCount; ++i) used[i] = used[i] || r.used[i];
    for (LayoutLine& l : r.lines) {
      l.paragraph = paragraph;
      out.lines.push_back(std::move(l));
    }
    ++paragraph;
    if (end == text.size()) break;
    start = end + 1;
  }

  // Line metrics: the tallest of the faces the text uses, so mixed lines do not collide.
  FaceMetrics m{0, 0, 0};
  bool any = false;
  for (int i = 0; i < kFaceCount; ++i) {
    if (!used[i]) continue;
    const FaceMetrics fm = fonts.metrics(static_cast<FaceId>(i));
    m.ascender = std::max(m.ascender, fm.ascender);
    m.descender = std::max(m.descender, fm.descender);
    m.line_gap = std::max(m.line_gap, fm.line_gap);
    any = true;
  }
  // No face was used, as in text made only of newlines; the default face gives the blank lines a
  // height.
  if (!any) m = fonts.metrics(options.bold ? FaceId::LatinBold : FaceId::Latin);
  const float size = options.size;
  out.ascent = m.ascender * size;
  // With ascender 0.9, descender 0.3, no gap, size 20 and spacing 1, the line height is 24, so
  // baselines fall at 18 and 42. Two lines are 48 high, because the last line adds no gap or extra
  // spacing.
  out.line_height = (m.ascender + m.descender + m.line_gap) * size * options.line_spacing;
  for (std::size_t i = 0; i < out.lines.size(); ++i) {
    out.lines[i].baseline = out.ascent + static_cast<float>(i) * out.line_height;
    out.width = std::max(out.width, out.lines[i].width);
  }
  if (!out.lines.empty())
    out.height = (m.ascender + m.descender) * size + static_cast<float>(out.lines.size() - 1) * out.line_height;
  return out;
}

// Only neighbouring glyphs are compared, which is enough while the glyphs of a cluster stand side
// by side. Trimmed spaces have no glyphs and so do not appear.
std::vector<std::uint32_t> visual_clusters(const LayoutLine& line) {
  std::vector<std::uint32_t> out;
  for (const PositionedGlyph& g : line.glyphs)
    if (out.empty() || out.back() != g.cluster) out.push_back(g.cluster);
  return out;
}

}  // namespace engine::text
