// "UITest": a screen built from the widget kit with no game content, for looking at text and
// widgets as a player would: an English and two Arabic labels (one in the display form with
// Arabic-Indic digits, one mixed with a Latin word and a number), buttons, a slider driving a
// progress bar, a radial loading wheel, a name field and a password field; in the corners a back
// button, a bold outlined figure on a backing and a word with a drop shadow, a touch stick and a
// zone; a floating text in the world, and the screen fader revealing it all.
#pragma once

#include "engine/core/engine.hpp"

namespace game::scenes {

void build_ui_test(engine::Engine& engine);

}  // namespace game::scenes
