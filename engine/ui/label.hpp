// A text label. It keeps the text it was given (its logical text, or the display form when the
// caller shaped it first), and reading it back returns exactly that. Shaping happens only when
// the label is drawn and is cached by text and size in the text service, so an unchanged text
// costs nothing after its first drawing. See engine/text/layout.hpp for how the logical and the
// display forms are kept from being shaped twice.
//
// With an Arabic form set, the label draws the Arabic display form of its text (engine/text/
// arabic.hpp: marks dropped or kept, Arabic-Indic digits) instead of the text itself; a label
// showing an Arabic entry of the text table uses the default form unless it names another.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/text/arabic.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {

// Natural: the side a line starts on: left for left-to-right text, right for right-to-left.
enum class TextAlign { Left, Center, Right, Natural };
// 0, 0.5, 1, or -1 for Natural (as TextService::quads takes it).
float align_factor(TextAlign a);

class Label : public Widget {
 public:
  float font_size = 24;  // virtual pixels
  TextAlign alignment = TextAlign::Center;
  bool wrap = false;  // wrap lines at the widget's width
  float line_spacing = 1;
  std::optional<text::ArabicForm> arabic_form;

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
  std::string text_;
  std::string key_;
  mutable text::ShapedText shaped_;
};

}  // namespace engine::ui
