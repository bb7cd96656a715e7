/*
 * Registers each number and name pair of kNamed with the engine's layer mask.
 */
#include "game/common/layers.hpp"

#include <string>

#include "engine/physics/types.hpp"

namespace game::layer {

void set_layer_names() {
  for (const Named& l : kNamed) engine::LayerMask::set_layer_name(l.number, std::string(l.name));
}

}  // namespace game::layer
