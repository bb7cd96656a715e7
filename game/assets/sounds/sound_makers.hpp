// The makers behind game::sounds (sounds.hpp): each builds its clip from nothing each time it is
// called; the catalogue calls each once and keeps the clip. Apart so that a tool can time or
// audition one maker without the cache.
#pragma once

#include <string_view>

#include "engine/audio/clip.hpp"

namespace game::sounds::make {

using engine::AudioClipPtr;

// catalogue.cpp: the maker of a clip name of sounds::names() run anew; null for an unknown name.
AudioClipPtr named(std::string_view name);

// vehicle.cpp
AudioClipPtr engine_on();
AudioClipPtr engine_off();
AudioClipPtr engine_start();
AudioClipPtr wind();
AudioClipPtr brake();
AudioClipPtr skid_asphalt();
AudioClipPtr skid_grass();
AudioClipPtr skid_sand();
AudioClipPtr gear_shift_0();
AudioClipPtr gear_shift_1();
AudioClipPtr gear_shift_2();
AudioClipPtr flame();
AudioClipPtr boost();
AudioClipPtr race_end_brake();

// impacts.cpp
AudioClipPtr crash_0();
AudioClipPtr crash_1();
AudioClipPtr crash_2();
AudioClipPtr metal_bending();
AudioClipPtr glass_break();
AudioClipPtr car_explode();
AudioClipPtr burning();
AudioClipPtr fireworks();

// interface.cpp
AudioClipPtr click();
AudioClipPtr wrong_click();
AudioClipPtr camera_click();
AudioClipPtr cash_register();
AudioClipPtr coin();
AudioClipPtr points();
AudioClipPtr score_count();
AudioClipPtr countdown_beep();
AudioClipPtr countdown_go();
AudioClipPtr gate_passed();
AudioClipPtr gate_last();

// crowd_music.cpp
AudioClipPtr cheering_0();
AudioClipPtr cheering_1();
AudioClipPtr cheering_2();
AudioClipPtr crowd();
AudioClipPtr music_menu();
AudioClipPtr music_level();
AudioClipPtr end_music();

}  // namespace game::sounds::make
