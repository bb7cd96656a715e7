/*
 * Converts logical text to display order line by line with FriBidi, and caches the result per
 * label. The UTF-8 overload decodes, calls the UTF-32 one, which splits at newlines and passes
 * each piece to shape_line(), and encodes the answer. ShapedText marks its cache stale when text
 * or form changes, and display() rebuilds it on demand.
 */
#include "engine/text/arabic.hpp"

#include <fribidi.h>

#include <vector>

#include "engine/text/utf8.hpp"

namespace engine::text {
namespace {

// FriBidi's lam-alef ligature leaves this filler where the alef was.
constexpr char32_t LigatureFill = U'\uFEFF';

bool is_rtl_letter(FriBidiCharType t) { return t == FRIBIDI_TYPE_RTL || t == FRIBIDI_TYPE_AL; }

char32_t display_digit(char32_t c) { return (c >= U'0' && c <= U'9') ? char32_t(U'\u0660' + (c - U'0')) : c; }

// One line (no '\n') in logical order -> display order with presentation forms.
std::u32string shape_line(std::u32string_view line, ArabicForm form) {
  std::u32string str;
  str.reserve(line.size());
  for (char32_t c : line) {
    // Marks go before the analysis, so the arrays below match the shortened string index for
    // index.
    if (form == ArabicForm::Default && is_arabic_diacritic(c)) continue;
    str.push_back(c);
  }
  if (str.empty()) return str;

  const auto len = static_cast<FriBidiStrIndex>(str.size());
  // FriBidi works in place: shaping and reordering both write through this pointer into str.
  auto* chars = reinterpret_cast<FriBidiChar*>(str.data());
  static_assert(sizeof(FriBidiChar) == sizeof(char32_t));

  std::vector<FriBidiCharType> types(str.size());
  std::vector<FriBidiBracketType> brackets(str.size());
  std::vector<FriBidiLevel> levels(str.size());
  std::vector<FriBidiJoiningType> joining(str.size());
  std::vector<FriBidiArabicProp> props(str.size());

  fribidi_get_bidi_types(chars, len, types.data());
  fribidi_get_bracket_types(chars, len, types.data(), brackets.data());

  // One right-to-left letter anywhere is enough: "abc" followed by an Arabic word takes a
  // right-to-left base, though it starts with Latin.
  FriBidiParType base = FRIBIDI_PAR_LTR;
  for (FriBidiCharType t : types) {
    if (is_rtl_letter(t)) {
      base = FRIBIDI_PAR_RTL;
      break;
    }
  }
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data()) == 0) {
    // Only an allocation failure inside FriBidi gets here; the logical text is still readable.
    return str;
  }

  fribidi_get_joining_types(chars, len, joining.data());
  // fribidi_join_arabic reads the joining types from props and replaces them with the chosen
  // letter forms, so they must be copied in first.
  for (std::size_t i = 0; i < str.size(); ++i) props[i] = joining[i];
  fribidi_join_arabic(types.data(), len, levels.data(), props.data());

  const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
  // Shaping must come before reordering, because a letter's form depends on its neighbours in
  // logical order.
  fribidi_shape(flags, levels.data(), len, props.data(), chars);
  if (fribidi_reorder_line(flags, types.data(), len, 0, base, levels.data(), chars, nullptr) == 0) return str;

  std::u32string out;
  out.reserve(str.size());
  for (char32_t c : str) {
    if (c == LigatureFill) continue;
    // Digits change after the bidi pass, so the levels were worked out for the digits as typed;
    // '5' becomes U+0665.
    out.push_back(display_digit(c));
  }
  return out;
}

}  // namespace

// U+06DD, U+06DE, U+06E5, U+06E6 and U+06E9 lie between the ranges and so stay in the text.
bool is_arabic_diacritic(char32_t c) {
  return (c >= 0x0610 && c <= 0x061A) ||  // honorifics and small high marks
         (c >= 0x064B && c <= 0x065F) ||  // tanwin, harakat, shadda, sukun, maddah, hamza marks
         c == 0x0670 ||                   // superscript alef
         (c >= 0x06D6 && c <= 0x06DC) ||  // Quranic annotation marks
         (c >= 0x06DF && c <= 0x06E4) || (c >= 0x06E7 && c <= 0x06E8) || (c >= 0x06EA && c <= 0x06ED);
}

std::u32string arabic_display(std::u32string_view logical, ArabicForm form) {
  std::u32string out;
  out.reserve(logical.size());
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = logical.find(U'\n', start);
    const std::size_t end = nl == std::u32string_view::npos ? logical.size() : nl;
    out += shape_line(logical.substr(start, end - start), form);
    // Tested after shaping, so the last line is handled without a newline; "a\n" shapes "a", then
    // an empty line, and keeps its newline.
    if (nl == std::u32string_view::npos) break;
    out.push_back(U'\n');
    start = nl + 1;
  }
  return out;
}

std::string arabic_display(std::string_view logical_utf8, ArabicForm form) {
  return utf32_to_utf8(arabic_display(utf8_to_utf32(logical_utf8), form));
}

void ShapedText::set(std::string_view logical) {
  if (logical == logical_) return;
  logical_.assign(logical);
  valid_ = false;
}

void ShapedText::set_form(ArabicForm form) {
  if (form == form_) return;
  form_ = form;
  valid_ = false;
}

const std::string& ShapedText::display() const {
  // A const call may write the mutable cache, so two threads must not call this on one object at
  // the same time.
  if (!valid_) {
    display_ = arabic_display(logical_, form_);
    valid_ = true;
    ++shape_count_;
  }
  return display_;
}

}  // namespace engine::text
