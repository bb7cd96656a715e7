// Drives the platform services from the frame loop: their update once a frame (results,
// notifications, video countdowns, incoming room messages) and their end-of-frame work after
// drawing (screen captures). A room message goes to the named scene object by message name when
// its name is one the game allows from a peer (engine/core/peer_messages.hpp); any other is
// dropped with one log line.
#pragma once

#include "engine/core/engine.hpp"

namespace engine {

class ServicesSystem final : public EngineSystem {
 public:
  ServicesSystem();
  void frame_end() override;
};

}  // namespace engine
