// The pictures of the older screens and the shop, drawn in code: the splash, the loading jeep's
// four frames, the backgrounds, the older garage's buttons and stats pictures, the showroom's
// dial HUD, its pulsing and turning pieces, and the shop's step sprites.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/ui/sprite.hpp"

namespace game::scenes::older_art {

using TexturePtr = std::shared_ptr<engine::Texture2D>;

TexturePtr splash();                    // dunes under a dusk sky
std::vector<TexturePtr> jeep_frames();  // four, the wheels turning
TexturePtr backdrop(engine::Color top, engine::Color bottom);
TexturePtr vignette();  // dark edges, clear in the middle
TexturePtr arrow(bool right);
TexturePtr plate(engine::Color c);         // a rounded button plate
TexturePtr owned_badge();                  // a green disc with a tick
std::vector<TexturePtr> stats(int count);  // bar charts, one per truck
TexturePtr dial_frame(bool hi_res);        // the heat-o-meter frame
TexturePtr dial(engine::Color c, bool hi_res);
TexturePtr glow_ring();  // the pulsing highlight
TexturePtr star();       // the turning pieces

// The shop's step faces: "StoreUpgradeYesHiRes" (owned) and "StoreUpgradeNo".
std::shared_ptr<engine::ui::SpriteAtlas> shop_atlas();

}  // namespace game::scenes::older_art
