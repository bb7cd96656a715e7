/*
 * Holds the widgets in lifted above a visible banner: each late update converts the banner's
 * height to the widget root's units and writes it as local y, or 0 without a banner, keeping x.
 */
#include "game/scenes/detail/banner_clearance.hpp"

#include "engine/render/screen.hpp"
#include "engine/services/services.hpp"

namespace game::scenes {

float BannerClearance::lift(const engine::ui::UIRoot& root, engine::Vec2 screen) {
  const engine::services::Services* services = engine::services::installed();
  if (!services || !services->banner) return 0;
  const auto view = services->banner->banner_view(static_cast<int>(screen.x), static_cast<int>(screen.y));
  const float scale = root.scale(screen);
  // With scale 2, a 100 pixel banner gives 50.
  return view.visible && scale > 0 ? static_cast<float>(view.height) / scale : 0;
}

void BannerClearance::late_update() {
  const engine::Vec2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  for (const auto& ref : lifted) {
    engine::ui::Widget* w = ref.get();
    if (!w || !w->root()) continue;
    w->set_local_position({w->local_position().x, lift(*w->root(), screen)});
  }
}

}  // namespace game::scenes
