// The synthesized sounds, clip by clip: each maker gives a usable clip (finite samples, audible,
// never touching full scale, where the clip would clamp and crackle), makes exactly the same
// samples every time it runs, and is the clip the catalogue hands out under its name; the names
// are distinct and the game's accessors find every one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/assets/sounds/sound_makers.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/assets/sounds/synth.hpp"

namespace {

namespace sounds = game::sounds;
namespace make = game::sounds::make;

// The accessors the game code calls, each as the game calls it (variants by their number).
const std::vector<engine::AudioClipPtr (*)()>& accessors() {
  static const std::vector<engine::AudioClipPtr (*)()> table = {
      sounds::engine_on,
      sounds::engine_off,
      sounds::engine_start,
      sounds::wind,
      sounds::brake,
      sounds::skid_asphalt,
      sounds::skid_grass,
      sounds::skid_sand,
      [] { return sounds::gear_shift(0); },
      [] { return sounds::gear_shift(1); },
      [] { return sounds::gear_shift(2); },
      sounds::flame,
      sounds::boost,
      sounds::race_end_brake,
      [] { return sounds::crash(0); },
      [] { return sounds::crash(1); },
      [] { return sounds::crash(2); },
      sounds::metal_bending,
      sounds::glass_break,
      sounds::car_explode,
      sounds::burning,
      sounds::fireworks,
      sounds::click,
      sounds::wrong_click,
      sounds::camera_click,
      sounds::cash_register,
      sounds::coin,
      sounds::points,
      sounds::score_count,
      sounds::countdown_beep,
      sounds::countdown_go,
      sounds::gate_passed,
      sounds::gate_last,
      [] { return sounds::cheering(0); },
      [] { return sounds::cheering(1); },
      [] { return sounds::cheering(2); },
      sounds::crowd,
      sounds::music_menu,
      sounds::music_level,
      sounds::end_music,
  };
  return table;
}

std::vector<float> samples(const engine::AudioClipPtr& clip) {
  return clip ? std::vector<float>(clip->data().begin(), clip->data().end()) : std::vector<float>{};
}

// Audible: the root mean square of the whole clip, so a lone spike in silence does not pass.
constexpr double kMinRms = 0.01;

// A clip shorter than this is a click at most; one longer than this is a maker gone wrong.
constexpr double kShortestSeconds = 0.02, kLongestSeconds = 120;

TEST(Sounds, EveryClipIsFiniteAudibleBelowFullScaleAndTheSameOnEveryCall) {
  std::set<std::string_view> seen;
  for (std::string_view name : sounds::names()) {
    SCOPED_TRACE(std::string(name));
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(seen.insert(name).second) << "two sounds of one name";
    const engine::AudioClipPtr first = make::named(name);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), name);
    EXPECT_EQ(first->channels(), 1);
    EXPECT_EQ(first->frequency(), sounds::synth::kRate);
    const std::vector<float> a = samples(first);
    const double seconds = static_cast<double>(a.size()) / sounds::synth::kRate;
    EXPECT_GE(seconds, kShortestSeconds);
    EXPECT_LE(seconds, kLongestSeconds);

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
    if (!a.empty()) {
      EXPECT_GT(std::sqrt(sum_sq / static_cast<double>(a.size())), kMinRms) << "peak " << peak;
    }

    // Bit for bit: a maker owns its seeds, so nothing outside it changes what it makes.
    EXPECT_TRUE(samples(make::named(name)) == a) << "a second call made other samples";
    const engine::AudioClipPtr cached = sounds::by_name(name);
    EXPECT_TRUE(samples(cached) == a) << "the catalogue's clip of this name differs";
    EXPECT_EQ(sounds::by_name(name), cached) << "the catalogue made the clip again";
  }
  for (std::string_view unknown : {"no_such_sound", "", "gear_shift_3", "Engine_On"}) {
    EXPECT_EQ(sounds::by_name(unknown), nullptr) << unknown;
    EXPECT_EQ(make::named(unknown), nullptr) << unknown;
  }
}

// The names the accessors look up are all in the catalogue, and between them they reach every
// sound of it, each its own.
TEST(Sounds, EveryAccessorFindsItsClipAndTogetherTheyReachTheWholeCatalogue) {
  std::set<std::string> reached;
  for (std::size_t i = 0; i < accessors().size(); ++i) {
    SCOPED_TRACE("accessor " + std::to_string(i));
    const engine::AudioClipPtr clip = accessors()[i]();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(sounds::by_name(clip->name()), clip);
    EXPECT_TRUE(reached.insert(clip->name()).second) << clip->name() << " reached twice";
  }
  const std::set<std::string> all(sounds::names().begin(), sounds::names().end());
  EXPECT_EQ(reached, all);
}

TEST(Sounds, VariantNumbersWrapIntoTheThreeVariants) {
  struct Case {
    int asked, got;
  };
  for (const Case& c : {Case{3, 0}, Case{4, 1}, Case{-1, 2}, Case{-3, 0}, Case{7, 1}}) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(sounds::gear_shift(c.asked), sounds::gear_shift(c.got));
    EXPECT_EQ(sounds::crash(c.asked), sounds::crash(c.got));
    EXPECT_EQ(sounds::cheering(c.asked), sounds::cheering(c.got));
  }
}

}  // namespace
