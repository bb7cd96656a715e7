// The cost of the stored preferences at the end of a frame: a commit of 20 changed values to the
// file (one transaction, WAL, synchronous=NORMAL), a commit with nothing changed, and a cached read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"

namespace {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dunebrawl-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// About the size of a played-through save: every key kind the game keeps.
void fill(engine::Prefs& p) {
  for (int i = 0; i < 500; ++i) {
    p.set_int("Slot" + std::to_string(i) + "Prize1", i);
    p.set_float("CarAccel" + std::to_string(i), 0.5f * i);
    p.set_string("Name" + std::to_string(i), "Tiger");
  }
  p.commit();
}

void BM_Commit20Changes(benchmark::State& state) {
  TempFolder tmp;
  engine::Prefs p(tmp.path() / "prefs.sqlite3");
  if (p.is_memory()) {
    state.SkipWithError("cannot open a preferences file");
    return;
  }
  fill(p);
  std::vector<std::string> keys;
  for (int i = 0; i < 20; ++i) keys.push_back("Slot" + std::to_string(i) + "Prize1");
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (const auto& k : keys) p.set_int(k, round);
    p.commit();
  }
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_Commit20Changes);

void BM_CommitNothingChanged(benchmark::State& state) {
  TempFolder tmp;
  engine::Prefs p(tmp.path() / "prefs.sqlite3");
  fill(p);
  for (auto _ : state) p.commit();
}
BENCHMARK(BM_CommitNothingChanged);

void BM_GetIntFromCache(benchmark::State& state) {
  TempFolder tmp;
  engine::Prefs p(tmp.path() / "prefs.sqlite3");
  fill(p);
  const std::string key = "Slot250Prize1";
  for (auto _ : state) benchmark::DoNotOptimize(p.get_int(key));
}
BENCHMARK(BM_GetIntFromCache);

}  // namespace

int main(int argc, char** argv) {
  engine::log::set_echo_debug(false);  // each benchmark run opens a file and says so
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
