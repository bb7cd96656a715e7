// The game's sounds, synthesized in code (there are no sound files): engine loops, skids,
// crashes and bending metal, glass, the cash register, clicks, the crowd and the music. Each
// maker returns the same clip on every call (made on first use, on the game thread); clips
// marked "loop" are seamless when played with loop on. All are mono at synth::kRate.
#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/clip.hpp"

namespace game::sounds {

using engine::AudioClipPtr;

// ---- the truck
AudioClipPtr engine_on();              // loop: the engine under throttle (pitch follows the rpm)
AudioClipPtr engine_off();             // loop: the engine idling off the throttle
AudioClipPtr engine_start();           // starter, then the engine catching
AudioClipPtr wind();                   // loop
AudioClipPtr brake();                  // loop: brake squeal
AudioClipPtr skid_asphalt();           // loop: tyre squeal
AudioClipPtr skid_grass();             // loop: tyres tearing grass
AudioClipPtr skid_sand();              // loop: tyres spraying sand
AudioClipPtr gear_shift(int variant);  // variants 0..2 (others wrap)
AudioClipPtr flame();                  // exhaust flame whoosh
AudioClipPtr boost();                  // boost pick-up: whoosh and boom
AudioClipPtr race_end_brake();         // a long screech to a stop

// ---- crashes
AudioClipPtr crash(int variant);  // variants 0..2: body hits
AudioClipPtr metal_bending();     // loop: creaking, crushing metal under the wheels
AudioClipPtr glass_break();
AudioClipPtr car_explode();
AudioClipPtr burning();  // loop: a wreck on fire
AudioClipPtr fireworks();

// ---- interface and rewards
AudioClipPtr click();
AudioClipPtr wrong_click();  // a refused purchase
AudioClipPtr camera_click();
AudioClipPtr cash_register();
AudioClipPtr coin();
AudioClipPtr points();
AudioClipPtr score_count();
AudioClipPtr countdown_beep();  // 3, 2, 1...
AudioClipPtr countdown_go();    // ...go
AudioClipPtr gate_passed();
AudioClipPtr gate_last();

// ---- crowd and music
AudioClipPtr cheering(int variant);  // variants 0..2
AudioClipPtr crowd();                // loop: the audience murmuring
AudioClipPtr music_menu();           // loop
AudioClipPtr music_level();          // loop
AudioClipPtr end_music();            // the end-of-level fanfare

// Every sound by its clip name (the names listed by names()); null for an unknown name.
AudioClipPtr by_name(std::string_view name);
const std::vector<std::string_view>& names();

}  // namespace game::sounds
