// Drives the platform services from the frame loop: their update once a frame (results,
// notifications, video countdowns, incoming room messages) and their end-of-frame work after
// drawing (screen captures). Room messages go to the named scene object by message name.
#pragma once

#include "engine/core/engine.hpp"

namespace engine {

class ServicesSystem final : public EngineSystem {
 public:
  ServicesSystem();
  void frame_end() override;
};

}  // namespace engine
