// The synthesized sounds, clip by clip: each maker gives a usable clip (finite samples, audible,
// never touching full scale, where the clip would clamp and crackle), makes exactly the same
// samples every time it runs, and is the clip the catalogue hands out under its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "game/assets/sounds/sound_makers.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/assets/sounds/synth.hpp"

namespace {

namespace sounds = game::sounds;
namespace make = game::sounds::make;

struct Maker {
  std::string_view name;
  engine::AudioClipPtr (*make)();
};

// Every sound of the catalogue, in its order (the test checks the two lists agree).
const std::vector<Maker>& makers() {
  static const std::vector<Maker> table = {
      {"engine_on", make::engine_on},
      {"engine_off", make::engine_off},
      {"engine_start", make::engine_start},
      {"wind", make::wind},
      {"brake", make::brake},
      {"skid_asphalt", make::skid_asphalt},
      {"skid_grass", make::skid_grass},
      {"skid_sand", make::skid_sand},
      {"gear_shift_0", make::gear_shift_0},
      {"gear_shift_1", make::gear_shift_1},
      {"gear_shift_2", make::gear_shift_2},
      {"flame", make::flame},
      {"boost", make::boost},
      {"race_end_brake", make::race_end_brake},
      {"crash_0", make::crash_0},
      {"crash_1", make::crash_1},
      {"crash_2", make::crash_2},
      {"metal_bending", make::metal_bending},
      {"glass_break", make::glass_break},
      {"car_explode", make::car_explode},
      {"burning", make::burning},
      {"fireworks", make::fireworks},
      {"click", make::click},
      {"wrong_click", make::wrong_click},
      {"camera_click", make::camera_click},
      {"cash_register", make::cash_register},
      {"coin", make::coin},
      {"points", make::points},
      {"score_count", make::score_count},
      {"countdown_beep", make::countdown_beep},
      {"countdown_go", make::countdown_go},
      {"gate_passed", make::gate_passed},
      {"gate_last", make::gate_last},
      {"cheering_0", make::cheering_0},
      {"cheering_1", make::cheering_1},
      {"cheering_2", make::cheering_2},
      {"crowd", make::crowd},
      {"music_menu", make::music_menu},
      {"music_level", make::music_level},
      {"end_music", make::end_music},
  };
  return table;
}

std::vector<float> samples(const engine::AudioClipPtr& clip) {
  return clip ? std::vector<float>(clip->data().begin(), clip->data().end()) : std::vector<float>{};
}

// Audible: the root mean square of the whole clip, so a lone spike in silence does not pass.
constexpr double kMinRms = 0.01;

TEST(Sounds, EveryClipIsFiniteAudibleBelowFullScaleAndTheSameOnEveryCall) {
  std::vector<std::string_view> table_names;
  for (const Maker& m : makers()) table_names.push_back(m.name);
  EXPECT_EQ(table_names, sounds::names());

  for (const Maker& m : makers()) {
    SCOPED_TRACE(std::string(m.name));
    const engine::AudioClipPtr first = m.make();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), m.name);
    EXPECT_EQ(first->channels(), 1);
    EXPECT_EQ(first->frequency(), sounds::synth::kRate);
    const std::vector<float> a = samples(first);
    ASSERT_GT(a.size(), 0u);

    int not_finite = 0;
    float peak = 0;
    double sum_sq = 0;
    for (float s : a) {
      if (!std::isfinite(s)) {
        ++not_finite;
        continue;
      }
      peak = std::max(peak, std::fabs(s));
      sum_sq += static_cast<double>(s) * s;
    }
    EXPECT_EQ(not_finite, 0);
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(std::sqrt(sum_sq / static_cast<double>(a.size())), kMinRms) << "peak " << peak;

    // Bit for bit: a maker owns its seeds, so nothing outside it changes what it makes.
    EXPECT_TRUE(samples(m.make()) == a) << "a second call made other samples";
    const engine::AudioClipPtr cached = sounds::by_name(m.name);
    EXPECT_TRUE(samples(cached) == a) << "the catalogue's clip of this name differs";
    EXPECT_EQ(sounds::by_name(m.name), cached) << "the catalogue made the clip again";
  }
  EXPECT_EQ(sounds::by_name("no_such_sound"), nullptr);
}

}  // namespace
