/*
 * Keeps each client's connection state and carries messages between clients through a shared hub.
 * From the ready state a client may enter the lobby or go straight into a room; calls that do not
 * fit the current state are refused or ignored. send() places the message in the other members'
 * inboxes, and each receiver delivers its own inbox from update(), so no callback runs inside
 * send(). The fake follows the same states without a hub.
 */
#include "engine/services/multiplayer.hpp"

namespace engine::services {

const char* to_string(NetState s) {
  switch (s) {
    case NetState::Disconnected:
      return "disconnected";
    case NetState::ConnectedAndReady:
      return "connected and ready";
    case NetState::InLobby:
      return "in lobby";
    case NetState::InRoom:
      return "in room";
  }
  return "?";
}

bool is_valid_room_name(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be
    // negative and pass for control characters. The length limit above counts bytes, not letters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  return true;
}

// --- LoopbackHub ---

int LoopbackHub::add_client() {
  // Ids start at 1 and are not used again after a client is removed, so an old id cannot reach a
  // newer client.
  const int id = ++last_id_;
  members_[id];
  return id;
}

void LoopbackHub::remove_client(int id) { members_.erase(id); }

// A room has no record of its own; it exists while a member carries its name. Joining an unused
// name therefore creates it, and it is gone when its last member leaves.
void LoopbackHub::join(int id, const std::string& room) { members_[id].room = room; }

void LoopbackHub::leave(int id) {
  auto it = members_.find(id);
  if (it == members_.end()) return;
  it->second.room.clear();
  it->second.inbox.clear();  // what was on its way to the room is not for this client any more
}

void LoopbackHub::post(int from, NetMessage m) {
  auto sender = members_.find(from);
  if (sender == members_.end() || sender->second.room.empty()) return;
  for (auto& [id, member] : members_) {
    // The sender gets no echo. With three members in the room, one post adds a copy to two
    // inboxes.
    if (id != from && member.room == sender->second.room) member.inbox.push_back(m);
  }
}

std::vector<NetMessage> LoopbackHub::take_inbox(int id) {
  std::vector<NetMessage> out;
  auto it = members_.find(id);
  // The swap leaves the member's inbox empty, so a message is handed out once. An unknown id gives
  // an empty list.
  if (it != members_.end()) out.swap(it->second.inbox);
  return out;
}

std::vector<RoomInfo> LoopbackHub::rooms() const {
  // Counted afresh from the members on each call; the map also puts the rooms in name order.
  std::map<std::string, int> counts;
  for (const auto& [id, member] : members_) {
    if (!member.room.empty()) ++counts[member.room];
  }
  std::vector<RoomInfo> out;
  for (const auto& [name, n] : counts) out.push_back({name, n});
  return out;
}

// --- LocalMultiplayer ---

LocalMultiplayer::LocalMultiplayer(std::shared_ptr<LoopbackHub> hub)
    : hub_(hub ? std::move(hub) : std::make_shared<LoopbackHub>()), id_(hub_->add_client()) {}

// Other clients may keep the hub alive, and without this it would go on counting the client in its
// room and filling its inbox.
LocalMultiplayer::~LocalMultiplayer() { hub_->remove_client(id_); }

bool LocalMultiplayer::connect() {
  if (state_ == NetState::Disconnected) state_ = NetState::ConnectedAndReady;
  return true;
}

bool LocalMultiplayer::join_lobby() {
  // A client in a room has to leave it first, as the hub would otherwise still hold it as a
  // member.
  if (state_ == NetState::Disconnected || state_ == NetState::InRoom) {
    log::warning(std::string("multiplayer: cannot join the lobby while ") + to_string(state_));
    return false;
  }
  state_ = NetState::InLobby;
  return true;
}

bool LocalMultiplayer::join_room(std::string_view name) {
  if (!is_valid_room_name(name)) {
    log::warning("multiplayer: refused to join a room with an invalid name");
    return false;
  }
  if (state_ == NetState::Disconnected || state_ == NetState::InRoom) {
    log::warning(std::string("multiplayer: cannot join a room while ") + to_string(state_));
    return false;
  }
  room_ = std::string(name);
  hub_->join(id_, room_);
  state_ = NetState::InRoom;
  log::debug("multiplayer: joined room " + room_);
  return true;
}

void LocalMultiplayer::leave_lobby() {
  if (state_ == NetState::InLobby) state_ = NetState::ConnectedAndReady;
}

void LocalMultiplayer::leave_room() {
  if (state_ != NetState::InRoom) return;
  hub_->leave(id_);
  log::debug("multiplayer: left room " + room_);
  room_.clear();
  state_ = NetState::ConnectedAndReady;
}

void LocalMultiplayer::disconnect() {
  // Does nothing outside a room. Inside one it takes the client out of the hub, and the ready
  // state it sets is replaced on the next line.
  leave_room();
  state_ = NetState::Disconnected;
}

bool LocalMultiplayer::send(std::string_view object, std::string_view message, std::string_view text) {
  // True means the message was handed to the hub, even if the client is alone in the room.
  if (state_ != NetState::InRoom || object.empty() || message.empty()) return false;
  hub_->post(id_, {std::string(object), std::string(message), std::string(text)});
  return true;
}

void LocalMultiplayer::update(double) {
  if (state_ != NetState::InRoom) return;
  // The inbox is taken whole before the first delivery, so messages posted from a callback wait
  // for a later update and do not disturb this loop.
  for (const auto& m : hub_->take_inbox(id_)) deliver(m.object, m.message, m.text);
}

// --- FakeMultiplayer ---

bool FakeMultiplayer::connect() {
  calls.push_back("connect");
  if (state_ == NetState::Disconnected) state_ = NetState::ConnectedAndReady;
  return true;
}

bool FakeMultiplayer::join_lobby() {
  calls.push_back("join_lobby");
  if (state_ == NetState::Disconnected || state_ == NetState::InRoom) return false;
  state_ = NetState::InLobby;
  return true;
}

bool FakeMultiplayer::join_room(std::string_view name) {
  // Recorded before the checks, so a test sees refused attempts too.
  calls.push_back("join_room " + std::string(name));
  if (refuse_join || !is_valid_room_name(name) || state_ == NetState::Disconnected || state_ == NetState::InRoom) {
    return false;
  }
  state_ = NetState::InRoom;
  return true;
}

void FakeMultiplayer::leave_lobby() {
  calls.push_back("leave_lobby");
  if (state_ == NetState::InLobby) state_ = NetState::ConnectedAndReady;
}

void FakeMultiplayer::leave_room() {
  calls.push_back("leave_room");
  if (state_ == NetState::InRoom) state_ = NetState::ConnectedAndReady;
}

void FakeMultiplayer::disconnect() {
  calls.push_back("disconnect");
  // Leaving the room is implied here: a test finds "disconnect" in calls without a "leave_room".
  state_ = NetState::Disconnected;
}

bool FakeMultiplayer::send(std::string_view object, std::string_view message, std::string_view text) {
  if (state_ != NetState::InRoom) return false;
  sent.push_back({std::string(object), std::string(message), std::string(text)});
  return true;
}

}  // namespace engine::services
