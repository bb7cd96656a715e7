// "Introduction", build index 0: the start-up scene. A title, two fixed Arabic lines drawn with
// their diacritics, the loading progress line, the first-launch language panel (English /
// Arabic) and the quality detector; `IntroductionControlBrio` runs it.
#pragma once

#include "engine/core/engine.hpp"

namespace game::scenes {

void build_introduction(engine::Engine& engine);

}  // namespace game::scenes
