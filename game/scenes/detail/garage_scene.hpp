// The garage's share of the scene "Menu": the display truck the panel browses on (13 bodies on one
// chassis with two wheel sets, wheel colliders, axles and extensions, struts and the collider) and
// the panel's widgets (truck view, upgrade view with its delivery objects, the pop-ups and gift
// panels, the paint views, the crate template), set into CustomiseControlDeck's fields.
#pragma once

#include <memory>

#include "engine/core/engine.hpp"
#include "engine/ui/sprite.hpp"

namespace game {
class CustomiseControlDeck;
class DeckControl;
}  // namespace game

namespace game::scenes {

class BannerClearance;

// The display truck at the showroom's centre, facing the camera a little from the side.
void build_display_truck(engine::Engine& engine, CustomiseControlDeck& garage);

// The garage panel's widgets. `top` is the UI camera's transform, `trucks_view` the menu's garage
// view (shown and hidden by the menu's view switches).
// Its bottom row is kept clear of the banner ad by `clearance`.
void build_garage_ui(engine::Transform& top, engine::Transform& trucks_view, CustomiseControlDeck& garage,
                     DeckControl& deck, const std::shared_ptr<engine::ui::SpriteAtlas>& atlas,
                     BannerClearance& clearance);

}  // namespace game::scenes
