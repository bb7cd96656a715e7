/*
 * Runs the room list from arrival to departure: start connects, update rebuilds the entries on a
 * timer, and the buttons end in a fade to another scene. The flag leaving_ is set once and then
 * stops the timed refresh and the buttons, so a second scene load cannot begin during the fade.
 * The client is fetched anew for each use and may be absent, which leaves the list empty.
 */
#include "game/truck/room_list.hpp"

#include "engine/core/log.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/screen_fader.hpp"
#include "game/common/scenes.hpp"
#include "game/truck/room_joiner.hpp"

namespace game {

namespace {
engine::services::Multiplayer* client() { return engine::services::current().multiplayer.get(); }
}  // namespace

void RoomListDeck::start() {
  // The scene opens under its fader's black.
  if (engine::ui::ScreenFader* f = engine::ui::ScreenFader::find()) f->fade_out(0.5f);
  if (engine::services::Multiplayer* mp = client()) {
    if (!mp->connect()) engine::log::warning("RoomList: could not connect to the multiplayer server");
    // Tried even when connect failed; neither failure stops the scene, which then shows what
    // rooms() returns.
    if (!mp->join_lobby()) engine::log::warning("RoomList: could not join the lobby");
  }
  Refresh();
}

void RoomListDeck::update() {
  if (leaving_ || engine::Time::time() < nextRefresh) return;
  Refresh();
}

void RoomListDeck::Refresh() {
  // Set before the work and without regard to a client, so a refresh at 12.3 s makes the next one
  // due at 13.3 s.
  nextRefresh = engine::Time::time() + kRefreshSeconds;
  for (const engine::Ref<RoomJoiner>& e : entries)
    if (RoomJoiner* r = e.get()) engine().destroy(&r->game_object());
  entries.clear();
  engine::services::Multiplayer* mp = client();
  if (mp && make_entry) {
    int slot = 0;
    for (const engine::services::RoomInfo& room : mp->rooms()) {
      // The slot advances even when no entry is made, which leaves that place in the list free.
      RoomJoiner* r = make_entry(engine(), room, slot++);
      if (!r) continue;
      r->RoomName = room.name;
      r->SetDetails(room.name);
      entries.push_back(r);
    }
  }
  if (engine::GameObject* note = EmptyNote.get(); note && note->active_self() != entries.empty())
    note->set_active(entries.empty());
}

void RoomListDeck::Join(RoomJoiner& entry) {
  if (leaving_) return;
  joined(entry.Join(), entry.RoomName);
}

void RoomListDeck::NewRoom() {
  if (leaving_) return;
  engine::services::Multiplayer* mp = client();
  const bool ok = mp && mp->join_room(kNewRoomName);
  if (!ok) engine::log::warning(std::string("RoomList: could not join or open the room \"") + kNewRoomName + "\"");
  joined(ok, kNewRoomName);
}

void RoomListDeck::joined(bool ok, const std::string& room) {
  // A refused join leaves leaving_ false, so the refresh and the buttons go on working.
  if (!ok) return;
  engine::log::debug("RoomList: in the room \"" + engine::escape_control(room) + "\"");
  leaving_ = true;
  start_routine("Join", engine::ui::fade_and_load(std::string(scene::Scene01Tether)));
}

void RoomListDeck::Back() {
  if (leaving_) return;
  leaving_ = true;
  if (engine::services::Multiplayer* mp = client()) {
    mp->leave_lobby();
    mp->disconnect();
  }
  start_routine("Back", engine::ui::fade_and_load(std::string(scene::Sellect)));
}

}  // namespace game
