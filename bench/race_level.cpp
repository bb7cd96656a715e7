// The race levels' costs on one core:
//   arena_mesh     an arena's walkable mesh at load: a 300 x 200 m floor with 24 box obstacles,
//                  0.5 m cells, monotone regions (goal: under 100 ms);
// The summary after the table prints the figures beside the goals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/nav/scene_nav.hpp"

namespace {

using engine::Vec3;

engine::nav::NavGeometry arena_geometry() {
  engine::nav::NavGeometry g;
  const engine::Mat4 id(1.0f);
  g.add_box(id, Vec3(0, -0.5f, 0), Vec3(300, 1, 200));
  for (int i = 0; i < 24; ++i) {
    const float x = -120.0f + static_cast<float>(i % 6) * 48.0f;
    const float z = -75.0f + static_cast<float>(i / 6) * 50.0f;
    g.add_box(id, Vec3(x, 1.5f, z), Vec3(6 + static_cast<float>(i % 3) * 4, 3, 6 + static_cast<float>(i % 4) * 3));
  }
  return g;
}

std::vector<double> g_mesh_ms;

void arena_mesh(benchmark::State& state) {
  const engine::nav::NavGeometry g = arena_geometry();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    auto mesh = engine::nav::NavMesh::build(g, Vec3(-150, -2, -100), Vec3(150, 6, 100));
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(mesh);
    g_mesh_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
}
BENCHMARK(arena_mesh)->Unit(benchmark::kMillisecond)->Iterations(10);

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!g_mesh_ms.empty())
    std::printf("arena mesh at load: median %.1f ms (goal: under 100 ms)\n", median(g_mesh_ms));
  return 0;
}
