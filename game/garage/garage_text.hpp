// Small helpers of the garage panel for its scene references: show or hide an object, set a
// label's text in the chosen language (Arabic drawn in its display form), a plain text or a number.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.hpp"
#include "engine/ui/label.hpp"

namespace game::garage {

inline void set_shown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* g = object.get()) g->set_active(shown);
}

// A text as typed, drawn as it is (numbers keep their digits).
inline void set_plain(const engine::Ref<engine::ui::Label>& label, std::string_view text) {
  if (engine::ui::Label* l = label.get()) {
    l->set_text(text);
    l->arabic_form.reset();
  }
}

inline void set_number(const engine::Ref<engine::ui::Label>& label, int value) {
  set_plain(label, std::to_string(value));
}

// The English or the Arabic text; the Arabic one is shaped for display when drawn.
inline void set_text(const engine::Ref<engine::ui::Label>& label, bool arabic, std::string_view english,
                     std::string_view arabic_text) {
  if (engine::ui::Label* l = label.get()) {
    l->set_text(arabic ? arabic_text : english);
    if (arabic)
      l->arabic_form = engine::text::ArabicForm::Default;
    else
      l->arabic_form.reset();
  }
}

}  // namespace game::garage
