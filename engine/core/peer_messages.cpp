/*
 * Keeps an allow-list of message names, matched exactly and with case; allowing a name twice has
 * no further effect.
 */
#include "engine/core/peer_messages.hpp"

namespace engine {

PeerMessages& PeerMessages::global() {
  static PeerMessages p;
  return p;
}

void PeerMessages::allow(std::string_view message) { names_.emplace(message); }

bool PeerMessages::allows(std::string_view message) const { return names_.find(message) != names_.end(); }

void PeerMessages::clear() { names_.clear(); }

}  // namespace engine
