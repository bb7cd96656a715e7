// The messages another player's game may send into this one over a multiplayer room. The engine
// names none of them: the game registers its own at start-up, and a room message of any other
// name is dropped before it reaches a scene object (a peer must not be able to kill the player's
// engine or hand out cash by naming a message).
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace engine {

class PeerMessages {
 public:
  static PeerMessages& global();  // the set the room delivery reads

  void allow(std::string_view message);
  bool allows(std::string_view message) const;
  void clear();  // none allowed (tests)

 private:
  std::set<std::string, std::less<>> names_;
};

}  // namespace engine
