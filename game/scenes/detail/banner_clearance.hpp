// Keeps a screen's bottom row clear of the banner ad. From the third launch on the banner sits
// full width along the bottom of the screen over every scene; the groups given here (each holding
// bottom-anchored widgets) are lifted by the banner's height, so their widgets keep the safe
// margin above it. Without a banner they stay where they are built.
#pragma once

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/widget.hpp"

namespace game::scenes {

class BannerClearance final : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::ui::Widget>> lifted;

  void late_update() override;
  // The lift in virtual pixels for a screen of that size: the banner's height over the UI's scale,
  // 0 without a banner.
  static float lift(const engine::ui::UIRoot& root, engine::Vec2 screen);
};

}  // namespace game::scenes
