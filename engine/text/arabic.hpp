// The Arabic display form: turns logical-order text (as typed and stored) into the order and
// letter forms a left-to-right glyph drawer must put on screen. Arabic letters are joined into
// their presentation forms (initial, medial, final, isolated, lam-alef ligatures) and each line is
// reordered by the Unicode bidi algorithm, right-to-left when the line holds Arabic. This is the
// one Arabic path of the game; labels keep their logical text and are shaped when drawn.
//
// The transform is pure: the same logical text and form always give the same display text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::text {

enum class ArabicForm {
  // For every Arabic text the game sets by code: diacritic marks (harakat, tanwin, shadda,
  // sukun, superscript alef, Quranic marks) are dropped and the digits 0-9 are written as
  // Arabic-Indic digits U+0660..U+0669.
  Default,
  // For the start-up scene's two fixed labels: the marks are kept (each drawn after its base
  // letter), and the digits are written as Arabic-Indic digits as in the default form.
  KeepDiacritics,
};

// Lines are split at '\n' and shaped one by one; the newlines stay where they were. A line's base
// direction is right-to-left when it holds a right-to-left letter, else left-to-right, so an
// English line keeps its look apart from the digit forms. Digits keep their left-to-right order
// inside a number (logical "123" shows as U+0661 U+0662 U+0663 from left to right). Malformed
// UTF-8 becomes U+FFFD.
std::string arabic_display(std::string_view logical_utf8, ArabicForm form = ArabicForm::Default);
std::u32string arabic_display(std::u32string_view logical, ArabicForm form = ArabicForm::Default);

// True for the marks that ArabicForm::Default drops.
bool is_arabic_diacritic(char32_t c);

// A label's text: the logical text as set, and its display form made on first use and kept until
// the logical text or the form changes. Setting the same text again does not shape again, so a
// label that is set every frame costs one comparison.
class ShapedText {
 public:
  explicit ShapedText(ArabicForm form = ArabicForm::Default) : form_(form) {}
  ShapedText(std::string_view logical, ArabicForm form = ArabicForm::Default) : logical_(logical), form_(form) {}

  void set(std::string_view logical);
  const std::string& logical() const { return logical_; }

  void set_form(ArabicForm form);
  ArabicForm form() const { return form_; }

  const std::string& display() const;

  // How many times the display form has been made (for tests and benchmarks).
  std::size_t shape_count() const { return shape_count_; }

 private:
  std::string logical_;
  ArabicForm form_;
  mutable std::string display_;
  mutable bool valid_ = false;
  mutable std::size_t shape_count_ = 0;
};

}  // namespace engine::text
