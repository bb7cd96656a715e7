// `RoomListDeck`: the controller of the multiplayer room list ("RoomList"). It connects and joins
// the lobby, keeps one `RoomJoiner` entry per open room (refreshed each second), and leaves for
// the multiplayer level "Scene01Tether" when a join succeeds; a refused join is logged and the
// list stays. "New room" joins the room "Dunebrawl", creating it when none is open; Back leaves
// the lobby, disconnects and returns to "Sellect".
//
// Rooms carry a name and a player count only (no rating), so an entry shows the room's name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/services/multiplayer.hpp"

namespace game {

class RoomJoiner;

class RoomListDeck final : public engine::Behaviour {
 public:
  static constexpr const char* kNewRoomName = "Dunebrawl";
  static constexpr float kRefreshSeconds = 1;

  // Made by the scene: an entry for one room (its `RoomJoiner`), placed at `slot` of the list.
  std::function<RoomJoiner*(engine::Engine&, const engine::services::RoomInfo&, int slot)> make_entry;

  engine::Ref<engine::GameObject> EmptyNote;  // shown while no room is open
  std::vector<engine::Ref<RoomJoiner>> entries;
  float nextRefresh = 0;

  void start() override;
  void update() override;

  // ---- the buttons
  void NewRoom();
  void Back();
  // An entry's button: joins its room.
  void Join(RoomJoiner& entry);

  void Refresh();
  bool leaving() const { return leaving_; }

 private:
  void joined(bool ok, const std::string& room);
  bool leaving_ = false;
};

}  // namespace game
