// The gesture kit's status display: a status line that swipe listeners write what they saw into
// ("Swiped Right with finger 0") and a help text of its own. It keeps both texts and, when labels
// are given, shows them there; whether it is drawn at all is the scene's choice (no labels: it
// only keeps the texts).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.hpp"
#include "engine/ui/label.hpp"

namespace engine::ui {

class GestureStatusDisplay final : public Behaviour {
 public:
  std::string help_text = "Swipe with one finger to the right or left";
  Ref<Label> status_label;  // optional
  Ref<Label> help_label;    // optional

  void start() override;
  const std::string& status() const { return status_; }
  void set_status(std::string_view text);

 private:
  std::string status_;
};

}  // namespace engine::ui
