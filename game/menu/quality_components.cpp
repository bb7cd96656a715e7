/*
 * Sets the engine's quality level in three ways: from a stored or measured value, as a fixed
 * level, or by switching objects to suit the level already set. Two number ranges meet here: the
 * player's `QualityLevel` is one above the engine level, while `DeviceQuality` and the detector's
 * cache hold the engine level itself.
 */
#include "game/menu/quality_components.hpp"

#include <optional>

#include "engine/prefs/prefs.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/services/services.hpp"
#include "game/common/keys.hpp"

namespace game {

void AutoQuality::start() {
  if (!runOnStart) return;
  engine::Ref<AutoQuality> self(this);
  engine::services::current().quality->run_on_start(
      [self] {
        if (AutoQuality* q = self.get()) q->detectQuality();
      },
      startDelay);
}

void AutoQuality::detectQuality() {
  engine::Prefs& prefs = engine::prefs();
  auto& detector = *engine::services::current().quality;
  if (prefs.has_key(keys::QualityLevel)) {
    // A stored 3 becomes engine level 2. The player's choice leaves `DeviceQuality` untouched.
    engine::QualitySettings::set_quality_level(prefs.get_int(keys::QualityLevel) - 1);
  } else if (const std::optional<int> cached = detector.cached_level()) {
    engine::QualitySettings::set_quality_level(*cached);
    prefs.set_int(keys::DeviceQuality, *cached);
  } else {
    // Leaving here also skips the frame rate test at the end, so level and frame rate both stay as
    // they were.
    if (!is_active_and_enabled()) return;
    const int level = detector.rate().level;
    engine::QualitySettings::set_quality_level(level);
    prefs.set_int(keys::DeviceQuality, level);
    // Cached so that a later run can take the branch above instead of rating again.
    detector.cache(level);
  }
  // The level as the engine holds it (a damaged stored value is clamped to 0..5).
  if (engine::QualitySettings::get_quality_level() >= 4) engine::Time::set_target_frame_rate(60);
}

void QualityManager::on_pre_render() {
  if (!autoChoseQualityOnStart) return;
  autoChoseQualityOnStart = false;  // once, even before the removal at the frame's end
  engine::QualitySettings::set_quality_level(1);
  engine().destroy(this);
}

void QualitySettingsDisableEnable::awake() {
  const int level = engine::QualitySettings::get_quality_level();
  // The flag is false by default, so a scene must set it for the lists to have an effect.
  if (autoChoseQualityOnStart && level != 4 && level != 5) {
    for (const auto& o : StuffToDisable)
      if (engine::GameObject* g = o.get()) g->set_active(false);
    // Runs second, so an object in both lists ends up active.
    for (const auto& o : StuffToEnable)
      if (engine::GameObject* g = o.get()) g->set_active(true);
  }
  set_enabled(false);
}

}  // namespace game
