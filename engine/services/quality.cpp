/*
 * Scores the machine from its core count, memory and renderer name, stores a level in the services
 * database and runs a delayed detection routine once. rate() reads the hardware, adds the renderer
 * name set beforehand and passes both to rate_machine(), which touches no system state. Rating
 * does not store anything: a caller passes the chosen level to cache(), and cached_level() reads
 * it back. run_on_start() arms the routine and update() counts the wait down.
 */
#include "engine/services/quality.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <thread>

namespace engine::services {
namespace {
constexpr std::string_view kCacheKey = "quality.level";
}

MachineInfo read_machine() {
  MachineInfo m;
  m.cores = std::thread::hardware_concurrency();
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  // sysconf returns -1 for a value it cannot give; memory then stays 0 and adds nothing to the
  // score.
  if (pages > 0 && page_size > 0) {
    m.memory_bytes = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
  }
  return m;
}

bool is_software_renderer(std::string_view renderer) {
  std::string lower(renderer);
  // tolower is undefined for negative values, which a plain char may hold, hence the cast to
  // unsigned char.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* name : {"llvmpipe", "softpipe", "swrast"}) {
    if (lower.find(name) != std::string::npos) return true;
  }
  return false;
}

QualityRating rate_machine(const MachineInfo& machine) {
  // The shift drops the fraction: 4 cores with 7.7 GiB count as 7 GiB, so 40 + 35 = 75, which is
  // below 80 and gives level 2.
  const std::uint64_t gib = machine.memory_bytes >> 30;
  QualityRating r;
  r.score = 10 * static_cast<int>(std::min(machine.cores, 16u)) +
            5 * static_cast<int>(std::min<std::uint64_t>(gib, 32));
  static constexpr int kBands[] = {40, 60, 80, 110, 150};
  r.level = 5;
  for (int i = 0; i < 5; ++i) {
    if (r.score < kBands[i]) {
      r.level = i;
      break;
    }
  }
  if (is_software_renderer(machine.renderer)) r.level = std::min(r.level, 1);
  return r;
}

std::optional<int> LocalQualityDetector::cached_level() const {
  const auto v = db_.get_meta(kCacheKey);
  // Anything but a single digit from 0 to 5 counts as no cached level, so a damaged entry cannot
  // become an out-of-range level.
  if (!v || v->size() != 1 || (*v)[0] < '0' || (*v)[0] > '5') return std::nullopt;
  return (*v)[0] - '0';
}

QualityRating LocalQualityDetector::rate() {
  MachineInfo m = read_machine();
  m.renderer = renderer_;
  const QualityRating r = rate_machine(m);
  log::debug("quality detector: score " + std::to_string(r.score) + ", level " + std::to_string(r.level));
  return r;
}

void LocalQualityDetector::cache(int level) {
  if (level < 0 || level > 5) {
    log::error("quality detector: refused to cache level " + std::to_string(level));
    return;
  }
  db_.set_meta(kCacheKey, std::to_string(level));
}

void LocalQualityDetector::run_on_start(std::function<void()> detect, double start_delay) {
  detect_ = std::move(detect);
  wait_ = std::max(0.0, start_delay) + kDetectorExtraDelay;
}

void LocalQualityDetector::update(double real_dt) {
  if (!detect_) return;
  wait_ -= real_dt;
  if (wait_ > 0) return;
  // The routine is taken out of detect_ before it runs, so it runs once and may itself call
  // run_on_start() without its new routine being cleared afterwards.
  auto detect = std::move(detect_);
  detect_ = nullptr;
  call_guarded("quality detection", detect);
}

bool FakeQualityDetector::fire() {
  if (!detect_) return false;
  auto detect = std::move(detect_);
  detect_ = nullptr;
  call_guarded("quality detection", detect);
  return true;
}

}  // namespace engine::services
