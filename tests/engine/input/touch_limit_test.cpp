// The touch limit: at most InputSystem::kMaxTouches touches are tracked, from scripts and from SDL
// fingers alike; the rest are ignored for their whole life with one log line each time the limit
// is reached, and the tracked ones are still found by their finger id after others end.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"

using namespace engine;

namespace {

constexpr int kMax = InputSystem::kMaxTouches;
constexpr const char* kLimitLine = "further touches are ignored";

struct TouchLimit : ::testing::Test {
  Engine engine;
  InputSystem input{&engine};
  log::Capture log;

  void SetUp() override { input.set_screen_size(800, 600); }
  void frame() { engine.step(1.0f / 60.0f); }
  void touch(InputEvent::Kind kind, int finger, Vec2 p) {
    InputEvent e;
    e.kind = kind;
    e.finger = finger;
    e.position = p;
    input.push(e);
  }
  void sdl_finger(Uint32 type, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = id;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    input.handle_event(e);
  }
  const Touch* find(int finger) const {
    for (const Touch& t : input.touches())
      if (t.finger_id == finger) return &t;
    return nullptr;
  }
};

}  // namespace

TEST_F(TouchLimit, ScriptedTouchesBeyondTheLimitAreIgnoredForTheirWholeLife) {
  using K = InputEvent::Kind;
  for (int f = 100; f < 100 + kMax + 8; ++f) touch(K::TouchBegin, f, {1, 1});
  frame();
  ASSERT_EQ(input.touch_count(), kMax);
  EXPECT_EQ(log.count(kLimitLine), 1u);
  EXPECT_TRUE(find(100 + kMax - 1));
  EXPECT_FALSE(find(100 + kMax));

  // The ignored fingers' later events change nothing; no second line while at the limit.
  for (int f = 100 + kMax; f < 100 + kMax + 8; ++f) {
    touch(K::TouchMove, f, {5, 5});
    touch(K::TouchEnd, f, {5, 5});
  }
  touch(K::TouchBegin, 999, {1, 1});
  frame();
  EXPECT_EQ(input.touch_count(), kMax);
  EXPECT_FALSE(find(999));
  EXPECT_EQ(log.count(kLimitLine), 1u);

  // Ten end; the others are still found by finger id once the ended ones are gone.
  for (int f = 100; f < 110; ++f) touch(K::TouchEnd, f, {1, 1});
  frame();
  frame();
  ASSERT_EQ(input.touch_count(), kMax - 10);
  touch(K::TouchMove, 120, {40, 50});
  touch(K::TouchMove, 100 + kMax - 1, {60, 70});
  touch(K::TouchBegin, 999, {2, 2});
  frame();
  ASSERT_TRUE(find(120) && find(100 + kMax - 1) && find(999));
  EXPECT_EQ(find(120)->position, Vec2(40, 50));
  EXPECT_EQ(find(120)->phase, TouchPhase::Moved);
  EXPECT_EQ(find(100 + kMax - 1)->position, Vec2(60, 70));
  EXPECT_EQ(find(999)->phase, TouchPhase::Began);
  EXPECT_EQ(find(121)->phase, TouchPhase::Stationary);

  // Reaching the limit again is a new line.
  for (int f = 300; f < 320; ++f) touch(K::TouchBegin, f, {1, 1});
  frame();
  EXPECT_EQ(input.touch_count(), kMax);
  EXPECT_EQ(log.count(kLimitLine), 2u);
}

TEST_F(TouchLimit, SdlFingersBeyondTheLimitGetNoId) {
  for (SDL_FingerID id = 0; id < kMax + 5; ++id) sdl_finger(SDL_FINGERDOWN, 5000 + id);
  frame();
  ASSERT_EQ(input.touch_count(), kMax);
  EXPECT_EQ(log.count(kLimitLine), 1u);
  // A refused finger lifting frees nothing; a tracked one lifting makes room for a new one.
  sdl_finger(SDL_FINGERUP, 5000 + kMax + 1);
  sdl_finger(SDL_FINGERUP, 5000);
  frame();
  frame();
  EXPECT_EQ(input.touch_count(), kMax - 1);
  sdl_finger(SDL_FINGERDOWN, 7000);
  frame();
  EXPECT_EQ(input.touch_count(), kMax);
  EXPECT_TRUE(find(1));  // the freed id is reused
  EXPECT_EQ(log.count(kLimitLine), 1u);
}
