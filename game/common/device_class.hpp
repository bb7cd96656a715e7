// The device class the crush pipeline and the crushable cars work by: high quality at graphics
// quality level 4 or 5, or when the stored flag `ForceHiQuality` is 1. The drive controller and the
// car template each read it once, when they are set up.
#pragma once

namespace game {

bool high_quality_device(int quality_level, bool force_hi_quality);

}  // namespace game
