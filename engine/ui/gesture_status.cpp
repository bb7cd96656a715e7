/*
 * Keeps the latest status text and copies it, like the help text, to its optional label.
 */
#include "engine/ui/gesture_status.hpp"

namespace engine::ui {

void GestureStatusDisplay::start() {
  if (Label* l = help_label.get()) l->set_text(help_text);
}

void GestureStatusDisplay::set_status(std::string_view text) {
  status_ = std::string(text);
  if (Label* l = status_label.get()) l->set_text(status_);
}

}  // namespace engine::ui
