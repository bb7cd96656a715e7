// Which camera a level watches its truck with: the career levels' side view
// (`SpringFollowCamera`), the side view of the event levels and side-view races
// (`SpringFollowCameraEvent`), or the arenas' chase camera (`TorkCarCamera`).
#pragma once

namespace game {

enum class LevelCamera { Career, Event, Chase };

}  // namespace game
