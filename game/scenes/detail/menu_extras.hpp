// The rest of "Menu": the display truck's touch handling in the garage view (drag to turn and to
// raise the camera, swipes to browse, a spare tyre that spins), and the main menu's small row:
// registration, the score pop-up with the game's page, the feedback mail, the sharing pop-ups, and
// the music object.
#pragma once

namespace engine {
class Engine;
}

namespace game {
class CustomiseControlDeck;
class DeckControl;
}  // namespace game

namespace game::scenes {

// After the display truck and the garage widgets are built.
void build_display_truck_input(engine::Engine& engine, DeckControl& deck, CustomiseControlDeck& garage);
// After the menu's widgets are built (it adds to the main menu's button group).
void build_menu_social(engine::Engine& engine, DeckControl& deck);

}  // namespace game::scenes
