// Which camera a level watches its truck with: the career levels' side view
// (`SpringFollowCamera`), the side view of the event levels and side-view races
// (`SpringFollowCameraEvent`), the arenas' chase camera (`TorkCarCamera`), or the multiplayer
// level's side view that follows along z only (`SpringFollowCameraMultiPlayer`).
#pragma once

namespace game {

enum class LevelCamera { Career, Event, Chase, MultiPlayer };

}  // namespace game
