/*
 * Tests the level by equality, so 6 counts only when forced.
 */
#include "game/common/device_class.hpp"

namespace game {

bool high_quality_device(int quality_level, bool force_hi_quality) {
  return quality_level == 4 || quality_level == 5 || force_hi_quality;
}

}  // namespace game
