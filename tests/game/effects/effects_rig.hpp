// A headless engine with the null device and a render system, stepped at fixed frame times,
// and helpers to read what the effects drew.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/device.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/shader.hpp"

namespace effects_test {

using engine::Color;
using engine::Vec3;
using engine::Vec4;
using Kind = engine::DrawRecord::Kind;

class NullRig : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::set_size(1280, 720);
    engine::RenderSettings::reset();
    engine::random::seed(7);
    eng.add_system(&world);
  }
  void TearDown() override { engine::RenderSettings::reset(); }

  engine::Camera* main_camera(Vec3 pos = {0, 0, -10}) {
    engine::GameObject* g = eng.create_object("Main Camera");
    g->tag = "MainCamera";
    g->transform().set_position(pos);
    return g->add_component<engine::Camera>();
  }
  void frame(float dt = 1.0f / 30.0f) { eng.step(dt); }
  void frames(int n, float dt = 1.0f / 30.0f) {
    for (int i = 0; i < n; ++i) eng.step(dt);
  }
  // Removes every object at once (between the cases of a table).
  void clear_scene() {
    std::vector<engine::Ref<engine::GameObject>> all;
    for (engine::GameObject* g : eng.objects()) all.emplace_back(g);
    for (const auto& r : all)
      if (engine::GameObject* g = r.get()) eng.destroy_immediate(g);
  }
  std::vector<engine::DrawRecord> of(Kind k) const {
    std::vector<engine::DrawRecord> out;
    for (const auto& r : device.records)
      if (r.kind == k) out.push_back(r);
    return out;
  }
  // "pass@source>target" for every blit and quad draw of a shader, in order.
  std::vector<std::string> steps(const std::string& shader) const {
    std::vector<std::string> out;
    for (const auto& r : device.records)
      if ((r.kind == Kind::Blit || r.kind == Kind::Quads) && r.shader == shader)
        out.push_back(std::to_string(r.pass) + "@" + r.source + ">" + r.target);
    return out;
  }

  engine::Engine eng;
  engine::PhysicsWorld world;
  engine::NullDevice device;
  engine::RenderSystem system{eng, device};
};

}  // namespace effects_test
