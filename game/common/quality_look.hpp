// The high-quality look: the one rule by which the main menu, the truck paint and the level
// scenes choose their look.
#pragma once

namespace game {

// Engine quality level 4 or 5, or the stored flag `ForceHiQuality` set (it wins whatever the
// level).
bool high_quality_device(int quality_level, bool force_hi_quality);

}  // namespace game
