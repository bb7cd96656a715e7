// Pieces of the level rig shared by its files: the pop and pulse clips, an animator with one
// state, and the results panel the rig adds beside the display.
#pragma once

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"

namespace game {

class CarDeck;

namespace rig_detail {

// A pop: the widget grows past its size and settles, over `seconds`.
engine::AnimationClipPtr pop_clip(const char* name, float seconds, float from, float peak);
// A steady pulse, looping while its animator is on.
engine::AnimationClipPtr pulse_clip(const char* name);
engine::Animator* animate(engine::GameObject& o, const char* state, engine::AnimationClipPtr clip);

// The results panel (`GameOverBack` with its eleven rows, the title, the stars and the total),
// the wreck's `GameOverSprite` and the offer panel, on the display's widgets, in the language of
// the stored `ArabicLanguage`; wired to `deck`.
void add_results_panel(engine::Engine& engine, engine::Transform& widgets, CarDeck& deck);

}  // namespace rig_detail
}  // namespace game
