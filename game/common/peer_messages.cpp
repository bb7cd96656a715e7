/*
 * Adds each name in kPeerMessages to the given allow list.
 */
#include "game/common/peer_messages.hpp"

namespace game {

void allow_peer_messages(engine::PeerMessages& into) {
  for (std::string_view m : kPeerMessages) into.allow(m);
}

}  // namespace game
