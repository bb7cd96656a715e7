// The multiplayer screens and their test scene:
// - "RoomList" (95): the list of open rooms (`RoomListDeck` with one `RoomJoiner` row per room:
//   the room's name, a difficulty mark and word, a join button), "New room", Back, the fader.
// - "Scene01Tether" (9): the multiplayer level, the older truck `Car` in lane x 0 running toward
//   -z beside the waiting replica `CarEnemyMultiPlayer` at x 7.137651, under the multiplayer
//   follow camera with its two end cards.
// - "ViewerTest" (107): a truck in the middle orbited by the mouse (`CameraRotate`), and the other
//   four small cameras beside it.
#pragma once

#include "engine/core/engine.hpp"

namespace game::scenes {

void build_room_list(engine::Engine& engine);
void build_multiplayer_level(engine::Engine& engine);
void build_viewer_test(engine::Engine& engine);

}  // namespace game::scenes
