// A text input field: pressing it gives it the focus, and while focused it takes the text typed
// on the keyboard (backspace removes the last character, return submits and lets go of the
// focus). A password field keeps the typed text but draws one dot per character.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/label.hpp"

namespace engine::ui {

class InputField : public Widget {
 public:
  static constexpr std::string_view kPasswordDot = "\u2022";

  std::string placeholder;
  bool password = false;
  int max_length = 0;  // characters (code points); 0: no limit
  float font_size = 24;
  TextAlign alignment = TextAlign::Natural;
  Color text_color = Color::black();
  Color placeholder_color{0.4f, 0.4f, 0.4f, 1};
  // The field's own colour is its background.

  InputField() {
    raycast_target = true;
    size = {300, 44};
  }

  const std::string& text() const { return text_; }
  void set_text(std::string_view text);  // cut to max_length
  bool focused() const { return focused_; }
  void add_on_change(std::function<void(const std::string&)> fn) { change_.push_back(std::move(fn)); }
  void add_on_submit(std::function<void(const std::string&)> fn) { submit_.push_back(std::move(fn)); }

  // What drawing shows: the text, its dots, or the placeholder when empty.
  std::string drawn_text() const;

  bool selectable() const override { return true; }
  void receive_text(const std::string& utf8) override;
  void focus_changed(bool focused) override { focused_ = focused; }
  void draw(const DrawContext& ctx) override;

 private:
  void changed();
  std::string text_;
  bool focused_ = false;
  std::vector<std::function<void(const std::string&)>> change_, submit_;
};

}  // namespace engine::ui
