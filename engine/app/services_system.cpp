/*
 * Delivers other players' room messages to the scene object they name, if the message name is
 * allowed, and at each frame's end runs the services' update before their end-of-frame work.
 */
#include "engine/app/services_system.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/peer_messages.hpp"
#include "engine/services/services.hpp"

namespace engine {

ServicesSystem::ServicesSystem() {
  services::current().multiplayer->set_delivery(
      [](std::string_view object, std::string_view message, std::string_view text) {
        // The names come from another machine: checked before any object is looked up.
        if (!PeerMessages::global().allows(message)) {
          log::warning("multiplayer: dropped the room message \"" + escape_control(message) + "\" to \"" +
                       escape_control(object) + "\": not one a peer may send");
          return;
        }
        if (GameObject* target = find(object)) target->send(message, std::string(text));
      });
}

// Without an attached engine there is no frame time to pass on, so the update is skipped; the
// end-of-frame work runs either way.
void ServicesSystem::frame_end() {
  services::Services& s = services::current();
  if (Engine* e = attached_engine()) s.update(e->time().unscaled_delta_time);
  s.end_of_frame();
}

}  // namespace engine
