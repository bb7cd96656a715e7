// The pictures of the career screens, drawn in code: the map markers "Star" and "StarLocked",
// the map's pictures "City01".."City03" and the arena pictures "Arena01".."Arena03" that replace
// them in the jam and free-style modes, the map itself ("Map"), the burst of a first opening
// ("Burst"), the event cities' pictures ("EventCity01".."EventCity03", and for class A+
// "NatureRacingEventCity", "NatureRacingEventCity02", "NatureRacingEventCity03") and the mode
// screen's four tiles ("ModeRacing", "ModeJam", "ModeFreeStyle",
// "ModeStunts").
#pragma once

#include <memory>

#include "engine/ui/sprite.hpp"

namespace game::scenes {

std::shared_ptr<engine::ui::SpriteAtlas> career_atlas();

}  // namespace game::scenes
