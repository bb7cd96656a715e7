// The pictures of the slot screen, drawn in code: the slot cards ("Card"), the venue pictures
// "Event01".."Event03", the loading frames "JeepAlpha" and "JeepAlpha01".."03" (a jeep whose
// wheels turn and whose body bounces), the loading wheel ring ("Ring"), a bar ("Bar"), the
// ticket ("Ticket"), the redraw burst ("Burst"), a plain rounded tab ("Tab") and the four
// loading pictures of the modes ("ModeCareer", "ModeRacing", "ModeJam", "ModeFreeStyle").
#pragma once

#include <memory>

#include "engine/ui/sprite.hpp"

namespace game::scenes {

std::shared_ptr<engine::ui::SpriteAtlas> slot_atlas();

}  // namespace game::scenes
