// `RoomJoiner`: one entry of the list of open multiplayer rooms. It shows the opponent's name
// and truck rating, grades how much stronger the opponent's truck is than the player's own (a
// word and a colour) and joins its room through the multiplayer client when picked.
#pragma once

#include <string>

#include "engine/core/engine.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/sprite.hpp"

namespace game {

class RoomJoiner final : public engine::Behaviour {
 public:
  std::string RoomName;   // the room this entry joins
  int RoomCarRating = 0;  // carried for the list; not used here
  engine::Ref<engine::ui::Label> PlayerName;
  engine::Ref<engine::ui::Sprite> DifficultySprite;
  engine::Ref<engine::ui::Label> DifficultyLabel;
  int CurCar = 0;     // the stored `MyPatrol`, 0 when absent
  int CarRating = 0;  // the player's own rating, already / 10
  std::string OpponentName;

  void awake() override;

  void SetDetails(const std::string& val);
  void SetCarRating(int val);
  // Asks the multiplayer client to join `RoomName`; true when it did.
  bool Join();
};

}  // namespace game
