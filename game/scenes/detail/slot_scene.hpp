// "Sellect2", the slot screen: `SelectControl2Deck` with its ticket rule; the three slot cards
// `Level1`..`Level3`, each with its Easy, Medium and Hard buttons and their prize labels and its
// redraw burst; the event panel (venue picture and name, difficulty word and colour tab, prize,
// unlock line, event button); the player level with the bar of progress to the next; the ticket
// badge with its countdown, gain animation and spend effect; the tip, the back button, the
// pop-up; and the loading view (the mode's picture, the wheel, the jeep frames). Laid out on the
// 1280x720 reference canvas, what belongs to an edge or corner anchored to it.
#pragma once

#include "engine/core/engine.hpp"

namespace game::scenes {

void build_sellect2(engine::Engine& engine);
// The test scene "Sellect2Loading": the slot screen with its loading view up (the career's
// picture unless a mode flag is set) and the wheel at 60 %, for layout checks and screenshots.
void build_sellect2_loading(engine::Engine& engine);

}  // namespace game::scenes
