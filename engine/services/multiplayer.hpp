// The multiplayer networking client: connect, the lobby, rooms joined by name, and text
// messages addressed to a named object of the other players' scenes by a message name.
//
// Incoming messages go to the delivery callback the host sets; the host's scene adapter drops
// the names the game does not take from a peer, finds the object by name and sends it the
// message with the text. Messages are delivered from update(), on the game's thread.
//
// The desktop form is a loopback room in this process: every client made on one LoopbackHub
// sees the rooms of the others, and a message sent in a room reaches every other member.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/service.hpp"

namespace engine::services {

enum class NetState { Disconnected, ConnectedAndReady, InLobby, InRoom };
const char* to_string(NetState s);

using Delivery = std::function<void(std::string_view object, std::string_view message, std::string_view text)>;

struct RoomInfo {
  std::string name;
  int players = 0;
};

// Room names: 1 to 64 printable characters (any language), no control characters.
bool is_valid_room_name(std::string_view name);

class Multiplayer : public Service {
 public:
  virtual bool connect() = 0;  // to the server; ready for the lobby or a room
  virtual bool join_lobby() = 0;
  virtual bool join_room(std::string_view name) = 0;  // joins, or creates when none exists
  virtual void leave_lobby() = 0;
  virtual void leave_room() = 0;  // back to connected and ready
  virtual void disconnect() = 0;
  virtual NetState state() const = 0;
  // To every other member of the room; false when not in a room.
  virtual bool send(std::string_view object, std::string_view message, std::string_view text) = 0;
  virtual std::vector<RoomInfo> rooms() const = 0;

  bool in_lobby() const { return state() == NetState::InLobby; }
  bool in_room() const { return state() == NetState::InRoom; }
  // Connected to the server, whether in the lobby, in a room or neither.
  bool connected_and_ready() const { return state() != NetState::Disconnected; }

  void set_delivery(Delivery delivery) { delivery_ = std::move(delivery); }

 protected:
  void deliver(std::string_view object, std::string_view message, std::string_view text) {
    call_guarded("multiplayer delivery", delivery_, object, message, text);
  }

 private:
  Delivery delivery_;
};

struct NetMessage {
  std::string object;
  std::string message;
  std::string text;
  bool operator==(const NetMessage&) const = default;
};

// The in-process server: rooms by name and each client's inbox.
class LoopbackHub {
 public:
  int add_client();
  void remove_client(int id);
  void join(int id, const std::string& room);
  void leave(int id);
  void post(int from, NetMessage m);  // to the other members of `from`'s room
  std::vector<NetMessage> take_inbox(int id);
  std::vector<RoomInfo> rooms() const;

 private:
  struct Member {
    std::string room;  // empty: in no room
    std::vector<NetMessage> inbox;
  };
  std::map<int, Member> members_;
  int last_id_ = 0;
};

class LocalMultiplayer : public Multiplayer {
 public:
  explicit LocalMultiplayer(std::shared_ptr<LoopbackHub> hub);
  ~LocalMultiplayer() override;

  bool connect() override;
  bool join_lobby() override;
  bool join_room(std::string_view name) override;
  void leave_lobby() override;
  void leave_room() override;
  void disconnect() override;
  NetState state() const override { return state_; }
  bool send(std::string_view object, std::string_view message, std::string_view text) override;
  std::vector<RoomInfo> rooms() const override { return hub_->rooms(); }
  void update(double real_dt) override;

  const std::string& room() const { return room_; }

 private:
  std::shared_ptr<LoopbackHub> hub_;
  int id_;
  NetState state_ = NetState::Disconnected;
  std::string room_;
};

// For tests: the state moves as the desktop's does, every call is recorded by name, and
// inject() hands a message straight to the delivery callback.
class FakeMultiplayer : public Multiplayer {
 public:
  bool connect() override;
  bool join_lobby() override;
  bool join_room(std::string_view name) override;
  void leave_lobby() override;
  void leave_room() override;
  void disconnect() override;
  NetState state() const override { return state_; }
  bool send(std::string_view object, std::string_view message, std::string_view text) override;
  std::vector<RoomInfo> rooms() const override { return room_list; }

  void inject(std::string_view object, std::string_view message, std::string_view text) {
    deliver(object, message, text);
  }
  void set_state(NetState s) { state_ = s; }

  bool refuse_join = false;
  std::vector<std::string> calls;  // "connect", "join_room Name", "leave_lobby", ...
  std::vector<NetMessage> sent;
  std::vector<RoomInfo> room_list;

 private:
  NetState state_ = NetState::Disconnected;
};

}  // namespace engine::services
