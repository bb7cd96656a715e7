// Shared by the offscreen tests: one GL context for the whole program (made on first use through
// SDL's offscreen driver), a fresh engine with a GL render system per test, and pixel probes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gl_context.hpp"
#include "engine/render/gl_device.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screen.hpp"

namespace render_test {

inline engine::GlContext* shared_context(std::string* why) {
  static std::string error;
  static std::unique_ptr<engine::GlContext> ctx = engine::GlContext::create(160, 120, false, &error);
  if (why) *why = error;
  return ctx.get();
}

class OffscreenTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160, kHeight = 120;

  void SetUp() override {
    std::string why;
    engine::GlContext* ctx = shared_context(&why);
    if (!ctx) GTEST_SKIP() << "no OpenGL 3.3 context can be made here (" << why << ")";
    ctx->make_current();
    engine::Screen::set_size(kWidth, kHeight);
    engine::RenderSettings::reset();
    device = std::make_unique<engine::GlDevice>();
    system = std::make_unique<engine::RenderSystem>(eng, *device);
  }

  void TearDown() override {
    system.reset();
    device.reset();
    engine::RenderSettings::reset();
  }

  // A camera at `pos` looking along +z, clearing to `bg`.
  engine::Camera* add_camera(engine::Vec3 pos = {0, 0, -5}, engine::Color bg = engine::Color::black()) {
    engine::GameObject* g = eng.create_object("Main Camera");
    g->tag = "MainCamera";
    g->transform().set_position(pos);
    auto* c = g->add_component<engine::Camera>();
    c->clear_flags = engine::CameraClearFlags::SolidColor;
    c->background_color = bg;
    return c;
  }

  // Draws one frame and reads the screen back.
  engine::Image frame() {
    eng.step(1.0f / 60.0f);
    engine::Image img;
    EXPECT_TRUE(system->read_screen(img));
    return img;
  }

  // Pixel at x from the left, y from the TOP of the picture.
  static engine::Color at(const engine::Image& img, int x, int y) { return img.at(x, y); }

  engine::Engine eng;
  std::unique_ptr<engine::GlDevice> device;
  std::unique_ptr<engine::RenderSystem> system;
};

inline ::testing::AssertionResult near_color(engine::Color got, engine::Color want, float tol = 0.02f) {
  const bool ok = std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol;
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r
                                       << ", " << want.g << ", " << want.b << ") within " << tol;
}

}  // namespace render_test
