// The room messages the game takes from another player: the opponent replica's state text and
// its truck row (received by CarEnemyMultiPlayer). Nothing else a peer sends reaches the scene.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/peer_messages.hpp"
#include "game/common/messages.hpp"

namespace game {

inline constexpr std::array<std::string_view, 2> kPeerMessages{msg::drivervalue, msg::MyCars};

// Registers kPeerMessages with the engine's room delivery; called once at start-up.
void allow_peer_messages(engine::PeerMessages& into = engine::PeerMessages::global());

}  // namespace game
