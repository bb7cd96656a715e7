// The level display's buttons, bound to `CarDeck`: menu and restart (which open their offers
// during play), the camera buttons, the boost purchase and owned-boost buttons, the restart and
// menu offer panels, the coins of a paid video, the offer panel's watch and no buttons, and the
// results panel's way on (menu, restart, next). Texts in the language of the stored
// `ArabicLanguage`.
#pragma once

#include "engine/core/engine.hpp"

namespace game {

class CarDeck;

namespace rig_detail {

// The buttons of the driving display and the offers, on the display's widgets. The offer
// panel's buttons go on `deck.OfferPanel` when the display has one.
void add_level_buttons(engine::Engine& engine, engine::Transform& widgets, engine::GameObject& truck, CarDeck& deck);
// Next, restart and menu beside the results card of `deck.GameOverBack`, whose backdrop then
// takes the taps meant for what it dims.
void add_results_buttons(CarDeck& deck);

}  // namespace rig_detail
}  // namespace game
