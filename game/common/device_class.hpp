// The device class, or high-quality look: high quality at graphics quality level 4 or 5, or when
// the stored flag `ForceHiQuality` is 1. The one rule by which the main menu, the truck paint and
// the level scenes choose their look and the crush pipeline and the crushable cars their work; the
// drive controller and the car template each read it once, when they are set up.
#pragma once

namespace game {

bool high_quality_device(int quality_level, bool force_hi_quality);

}  // namespace game
