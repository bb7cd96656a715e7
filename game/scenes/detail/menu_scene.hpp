// "Menu", build index 1: the hub. The controller `DeckControl` and the garage panel
// `CustomiseControlDeck` (created in that order, linked to each other), the showroom with its two
// floors, four lights, the garage room, the flares and fog, the display truck, and the widgets
// of both views: the main menu, the garage's truck buttons and stat bars, the settings and
// language panels and the pop-up.
#pragma once

#include "engine/core/engine.hpp"

namespace game {
class CustomiseControlDeck;
class DeckControl;
}  // namespace game

namespace game::scenes {

void build_menu(engine::Engine& engine);

// The widgets of both views, wired into the controller's fields and buttons (menu_scene_ui.cpp).
void build_menu_ui(engine::Engine& engine, DeckControl& deck, CustomiseControlDeck& garage);

}  // namespace game::scenes
