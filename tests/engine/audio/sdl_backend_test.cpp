// The SDL backend on the driver the tests run with (SDL_AUDIODRIVER=dummy): it opens, SDL's
// thread drives the mix, and what the game does from its own thread takes effect.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"

using namespace engine;

namespace {

// Polls `done` for up to a few seconds of wall time (the dummy driver runs at real-time pace).
template <class F>
bool eventually(F done) {
  for (int i = 0; i < 300; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

}  // namespace

TEST(SdlBackend, TheDummyDriverRunsTheCallbackAndFinishesAClip) {
  Engine engine;
  AudioSystem audio(&engine, {AudioBackend::Sdl, 48000, 512, true});
  ASSERT_EQ(audio.backend(), AudioBackend::Sdl);
  EXPECT_EQ(audio.device_driver(), "dummy");
  EXPECT_GT(audio.frequency(), 0);

  auto* s = engine.create_object("S")->add_component<AudioSource>();
  s->set_clip(AudioClip::from_samples("beep", std::vector<float>(2400, 0.5f), 1, 48000));
  s->play();
  audio.sync();
  EXPECT_TRUE(eventually([&] {
    audio.sync();
    return !s->is_playing();
  }));
  EXPECT_GT(audio.frames_mixed(), 2400u);
}

TEST(SdlBackend, AManualMixWorksBesideTheDevice) {
  Engine engine;
  AudioSystem audio(&engine, {AudioBackend::Sdl, 48000, 512, true});
  ASSERT_EQ(audio.backend(), AudioBackend::Sdl);
  auto* s = engine.create_object("S")->add_component<AudioSource>();
  s->play_one_shot(AudioClip::from_samples("c", std::vector<float>(48000, 0.5f), 1, 48000));
  audio.mix(16);
  EXPECT_FLOAT_EQ(audio.last_mix()[0], 0.5f);
}

TEST(SdlBackend, NoDeviceFallsBackToSilentWithAWarning) {
  const char* old = SDL_getenv("SDL_AUDIODRIVER");
  const std::string keep = old ? old : "";
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    AudioSystem audio(nullptr, {AudioBackend::Sdl, 48000, 512, true});
    EXPECT_EQ(audio.backend(), AudioBackend::Silent);
    audio.mix(8);
    EXPECT_EQ(audio.last_mix().size(), 16u);
  }
  SDL_setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
}
