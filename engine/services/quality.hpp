// The automatic graphics-quality detector: rates the machine, proposes an engine quality level
// (0 lowest to 5 highest), keeps the level the game settles on in its own cache for later runs,
// and calls the game's detection routine once, a start delay plus 0.05 s after it is armed.
//
// Rating: 10 points a processor core (at most 16) plus 5 a GiB of memory (at most 32). Levels
// by score: below 40 -> 0, below 60 -> 1, below 80 -> 2, below 110 -> 3, below 150 -> 4, else 5.
// A software renderer (llvmpipe, softpipe, swrast) holds the level at 1 or below; the renderer
// reports its name through set_renderer().
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/database.hpp"
#include "engine/services/service.hpp"

namespace engine::services {

struct MachineInfo {
  unsigned cores = 0;
  std::uint64_t memory_bytes = 0;
  std::string renderer;  // the GL renderer's name; empty while unknown
};

struct QualityRating {
  int score = 0;
  int level = 0;  // 0..5
};

MachineInfo read_machine();
bool is_software_renderer(std::string_view renderer);
QualityRating rate_machine(const MachineInfo& machine);

inline constexpr double kDetectorExtraDelay = 0.05;  // seconds after the start delay

class QualityDetector : public Service {
 public:
  virtual std::optional<int> cached_level() const = 0;  // the level of an earlier run
  virtual QualityRating rate() = 0;
  virtual void cache(int level) = 0;  // levels outside 0..5 are refused
  // `detect` runs once from update(), start_delay + 0.05 s of real time after this call; a
  // second call re-arms with the new routine.
  virtual void run_on_start(std::function<void()> detect, double start_delay) = 0;
};

class LocalQualityDetector : public QualityDetector {
 public:
  explicit LocalQualityDetector(Database& db) : db_(db) {}

  std::optional<int> cached_level() const override;
  QualityRating rate() override;
  void cache(int level) override;
  void run_on_start(std::function<void()> detect, double start_delay) override;
  void update(double real_dt) override;

  void set_renderer(std::string renderer) { renderer_ = std::move(renderer); }

 private:
  Database& db_;
  std::string renderer_;
  std::function<void()> detect_;
  double wait_ = 0;
};

class FakeQualityDetector : public QualityDetector {
 public:
  std::optional<int> cached_level() const override { return cached; }
  QualityRating rate() override {
    ++ratings;
    return rating;
  }
  void cache(int level) override {
    if (level >= 0 && level <= 5) cached = level;
  }
  void run_on_start(std::function<void()> detect, double start_delay) override {
    detect_ = std::move(detect);
    armed_delay = start_delay;
  }
  // Runs the armed routine now, as the delay running out would; false when none is armed.
  bool fire();

  QualityRating rating{100, 3};
  std::optional<int> cached;
  int ratings = 0;
  double armed_delay = -1;

 private:
  std::function<void()> detect_;
};

}  // namespace engine::services
