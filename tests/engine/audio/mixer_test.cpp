// The mixer heard through its silent backend: one-shots end, pitch changes the length, volumes
// clamp, loops go on, distance attenuates, and the source's controls do what they say.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"

using namespace engine;

namespace {

// Plays synthetic clips through AudioSource components, advances the mixer by a chosen number of
// frames, and checks the mixed samples, the voice count and the source's own state. The Mixer
// fixture drives time itself with audio.mix, and each mix replaces the samples that left, right
// and sounding_frames read. Volume and pause on AudioListener are static, so a test that changes
// them has to put them back. Clips default to this output rate, so at pitch 1 a 4800-frame clip
// fills exactly 4800 mixed frames, or 0.1 s.
constexpr int kRate = 48000;

// A flat clip: every sample `level`, so what comes out is the gain times the level.
AudioClipPtr flat(int frames, float level = 0.5f, int frequency = kRate, int channels = 1) {
  // Samples are interleaved, so the buffer holds frames times channels values.
  return AudioClip::from_samples("flat", std::vector<float>(static_cast<std::size_t>(frames * channels), level),
                                 channels, frequency);
}

// Member order matters: audio takes the engine's address and the listener is created from the
// engine, so the engine is built first and destroyed last. The final false in the settings goes
// with tests that call audio.mix by hand; AdvancesWithTheEnginesFrameTime passes true and lets the
// engine's frames do the mixing.
struct Mixer : ::testing::Test {
  Engine engine;
  AudioSystem audio{&engine, {AudioBackend::Silent, kRate, 1024, false}};
  GameObject* listener_object = engine.create_object("Listener");
  AudioListener* listener = listener_object->add_component<AudioListener>();

  AudioSource* source(const std::string& name = "Source") {
    auto* s = engine.create_object(name)->add_component<AudioSource>();
    // Cleared before any clip is set, so a test hears only what it starts itself.
    s->play_on_awake = false;
    return s;
  }
  // The mix is interleaved stereo: frame n has its left sample at 2n and its right at 2n + 1. The
  // frame counts from the start of the latest mix and must be below the count passed to it, as
  // nothing here checks the range.
  float left(int frame) const { return audio.last_mix()[static_cast<std::size_t>(2 * frame)]; }
  float right(int frame) const { return audio.last_mix()[static_cast<std::size_t>(2 * frame + 1)]; }
  // Frames of the last mix with any sound.
  int sounding_frames() const {
    // Counts frames where either side is not exactly zero, wherever they lie, so it gives the
    // amount of sound and not its position.
    int n = 0;
    for (std::size_t i = 0; i < audio.last_mix().size(); i += 2)
      if (audio.last_mix()[i] != 0 || audio.last_mix()[i + 1] != 0) ++n;
    return n;
  }
};

}  // namespace

TEST_F(Mixer, AOneShotEndsAfterItsClip) {
  AudioSource* s = source();
  s->play_one_shot(flat(4800));
  // The 4800-frame clip is split over two mixes: 2400 frames here, then the remaining 2400 at the
  // head of a 4800-frame mix whose second half must be silent. The voice is gone by the end of the
  // mix it finishes in.
  audio.mix(2400);
  EXPECT_EQ(audio.voice_count(), 1);
  EXPECT_FLOAT_EQ(left(0), 0.5f);
  EXPECT_FLOAT_EQ(right(2399), 0.5f);
  EXPECT_FALSE(s->is_playing());  // one-shots are not the source's clip
  audio.mix(4800);
  EXPECT_EQ(sounding_frames(), 2400);
  EXPECT_EQ(audio.voice_count(), 0);
  // A further mix with no voices must write zeros over the previous samples.
  audio.mix(100);
  EXPECT_EQ(sounding_frames(), 0);
}

TEST_F(Mixer, APlayedClipStopsByItselfAtItsEnd) {
  AudioSource* s = source();
  s->set_clip(flat(4800));
  s->play();
  EXPECT_TRUE(s->is_playing());
  audio.mix(2400);
  EXPECT_TRUE(s->is_playing());
  // 2400 frames at 48000 Hz are 0.05 s.
  EXPECT_NEAR(s->time(), 0.05f, 1e-4);
  audio.mix(2400);
  EXPECT_FALSE(s->is_playing());
  // At its end the clip's time goes back to 0 and does not rest at 0.1 s.
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(Mixer, PitchAndClipFrequencyChangeTheLength) {
  struct Case {
    float pitch;
    int clip_frequency;
    int frames_heard;
  };
  // Frames heard are 4800 / pitch * kRate / clip_frequency. Pitch 3 gives 4800 / 3 = 1600, and a
  // clip at 24000 Hz lasts twice as long, 9600 frames.
  const Case cases[] = {
      {1.0f, kRate, 4800},     {2.0f, kRate, 2400}, {0.5f, kRate, 9600},
      {1.0f, kRate / 2, 9600}, {3.0f, kRate, 1600}, {5.0f, kRate, 1600},  // clamped to 3
  };
  for (const Case& c : cases) {
    AudioSource* s = source();
    s->set_clip(flat(4800, 0.5f, c.clip_frequency));
    s->set_pitch(c.pitch);
    s->play();
    // Longer than the longest row, 9600 frames, so each voice ends inside its own mix and leaves
    // nothing for the next row.
    audio.mix(20000);
    EXPECT_EQ(sounding_frames(), c.frames_heard) << "pitch " << c.pitch << " at " << c.clip_frequency << " Hz";
    EXPECT_FALSE(s->is_playing());
  }
}

TEST_F(Mixer, PitchResamplesBetweenSamples) {
  AudioSource* s = source();
  s->set_clip(AudioClip::from_samples("ramp", {0.0f, 0.4f, 0.8f, 0.8f}, 1, kRate));
  // Half pitch steps through the clip by half a sample, at positions 0, 0.5, 1 and 1.5. Linear
  // interpolation gives 0, 0.2, 0.4 and 0.6.
  s->set_pitch(0.5f);
  s->play();
  audio.mix(6);
  EXPECT_FLOAT_EQ(left(0), 0.0f);
  EXPECT_FLOAT_EQ(left(1), 0.2f);
  EXPECT_FLOAT_EQ(left(2), 0.4f);
  EXPECT_FLOAT_EQ(left(3), 0.6f);
}

TEST_F(Mixer, VolumesClampAndNeverAmplify) {
  struct Case {
    float source_volume;
    float one_shot_scale;
    float global_volume;
    float heard;
  };
  // What is heard is the clip's 0.5 times the three factors, each held to 0..1. The row with 1,
  // 0.5 and 0.5 gives 0.5 * 0.5 * 0.5 = 0.125, while a scale of 4 counts as 1 and one of -2 as 0.
  const Case cases[] = {
      {1.0f, 1.0f, 1.0f, 0.5f}, {1.5f, 1.0f, 1.0f, 0.5f},   {-1.0f, 1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.25f},
      {1.0f, 4.0f, 1.0f, 0.5f}, {1.0f, 0.5f, 0.5f, 0.125f}, {1.0f, 1.0f, 2.0f, 0.5f},  {1.0f, -2.0f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    AudioSource* s = source();
    s->set_volume(c.source_volume);
    EXPECT_GE(s->volume(), 0.0f);
    EXPECT_LE(s->volume(), 1.0f);
    AudioListener::set_volume(c.global_volume);
    s->play_one_shot(flat(100), c.one_shot_scale);
    audio.mix(10);
    EXPECT_FLOAT_EQ(left(5), c.heard) << c.source_volume << " " << c.one_shot_scale << " " << c.global_volume;
    // Only 10 of the one-shot's 100 frames were mixed; without the stop its voice would add to the
    // next row's samples.
    s->stop();
  }
  // The volume is static, so this also shows that the table leaves it at full. The last row does
  // that with its 1.0, and a row added after it should too.
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(Mixer, TheSumIsLimitedToFullScale) {
  AudioSource* s = source();
  // Three voices at 0.9 sum to 2.7, which must come out as 1.0.
  for (int i = 0; i < 3; ++i) s->play_one_shot(flat(100, 0.9f));
  audio.mix(10);
  EXPECT_FLOAT_EQ(left(0), 1.0f);
}

TEST_F(Mixer, ALoopKeepsPlayingAndWrapsItsTime) {
  AudioSource* s = source();
  s->set_clip(flat(4800));
  s->set_loop(true);
  s->play();
  // Ten mixes make 10000 frames: two full passes of 4800 and 400 more, so the time reads 400 /
  // 48000 s. The second wrap, at frame 9600, falls inside the last mix, and its 1000 sounding
  // frames show that the seam leaves no gap.
  for (int i = 0; i < 10; ++i) audio.mix(1000);
  EXPECT_TRUE(s->is_playing());
  EXPECT_EQ(sounding_frames(), 1000);
  EXPECT_NEAR(s->time(), (10000 % 4800) / static_cast<float>(kRate), 1e-4);
  s->set_loop(false);  // the loop is let go at its next end
  // The third pass has 4400 frames left, so its end falls within these 4800.
  audio.mix(4800);
  EXPECT_FALSE(s->is_playing());
}

TEST(AudioAttenuation, FollowsTheRolloffBetweenMinAndMaxDistance) {
  struct Case {
    AudioRolloff rolloff;
    float distance;
    float gain;
  };
  // With a minimum of 5 and a maximum of 20, the logarithmic gain is 5 / distance, so 10 gives 0.5
  // and 20 gives 0.25. The linear one is (20 - distance) / 15, so 12.5 gives 0.5. Nearer than the
  // minimum both stay at 1.
  const Case cases[] = {
      {AudioRolloff::Logarithmic, 0, 1},      {AudioRolloff::Logarithmic, 5, 1},
      {AudioRolloff::Logarithmic, 10, 0.5f},  {AudioRolloff::Logarithmic, 20, 0.25f},
      {AudioRolloff::Logarithmic, 80, 0.25f},  // held beyond the maximum
      {AudioRolloff::Linear, 5, 1},           {AudioRolloff::Linear, 12.5f, 0.5f},
      {AudioRolloff::Linear, 20, 0},          {AudioRolloff::Linear, 30, 0},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(AudioSource::attenuation(c.rolloff, 5, 20, c.distance), c.gain)
        << static_cast<int>(c.rolloff) << " at " << c.distance;
}

TEST_F(Mixer, DistanceToTheListenerAttenuatesA3DSource) {
  struct Case {
    float blend;
    float distance;
    float heard;
  };
  // The blend mixes the full gain with the attenuated one. At distance 10 the attenuation is 5 /
  // 10, so blend 1 gives 0.25 from the 0.5 clip, and blend 0.5 gives 0.5 * 0.75 = 0.375. Distance
  // 40 is held at the maximum's 5 / 20, so 0.125.
  const Case cases[] = {{1, 2, 0.5f}, {1, 10, 0.25f}, {1, 40, 0.125f}, {0, 40, 0.5f}, {0.5f, 10, 0.375f}};
  for (const Case& c : cases) {
    AudioSource* s = source();
    s->set_spatial_blend(c.blend);
    s->set_min_distance(5);
    s->set_max_distance(20);
    s->transform().set_position({0, 0, c.distance});  // straight ahead: no pan
    s->play_one_shot(flat(100));
    audio.mix(10);
    EXPECT_FLOAT_EQ(left(5), c.heard) << c.blend << " at " << c.distance;
    // Equal sides confirm that a source straight ahead is not panned.
    EXPECT_FLOAT_EQ(right(5), c.heard);
    s->stop();
  }
}

TEST_F(Mixer, TheListenerMovesAndTurnsWithItsObject) {
  AudioSource* s = source();
  s->set_spatial_blend(1);
  s->set_min_distance(5);
  s->set_max_distance(100);
  s->transform().set_position({10, 0, 0});
  s->set_clip(flat(48000));
  s->play();
  audio.mix(10);
  EXPECT_FLOAT_EQ(left(5), 0.0f);  // hard right of a listener facing +z
  // At distance 10 with a minimum of 5 the gain is 0.5, and the whole of it goes to the right
  // side: 0.5 * 0.5.
  EXPECT_FLOAT_EQ(right(5), 0.25f);
  // The source is now 5 units away, at the minimum distance, so the gain rises to 1 as the sound
  // changes sides.
  listener_object->transform().set_position({10, 0, -5});
  listener_object->transform().set_euler_angles({0, 90, 0});  // facing +x: the source is to the left
  audio.mix(1024);                                            // a new gain is reached by a ramp over one block
  // Read at the last frame of the 1024-frame block, where the ramp has arrived; an earlier frame
  // would hold a value in between.
  EXPECT_FLOAT_EQ(left(1023), 0.5f);
  EXPECT_FLOAT_EQ(right(1023), 0.0f);
}

TEST_F(Mixer, WithoutAListenerA3DSourceIsHeardAs2D) {
  listener->set_enabled(false);
  AudioSource* s = source();
  s->set_spatial_blend(1);
  // Far enough for attenuation to show; the full 0.5 below means that none was applied.
  s->transform().set_position({0, 0, 1000});
  s->play_one_shot(flat(100));
  audio.mix(10);
  EXPECT_FLOAT_EQ(left(5), 0.5f);
}

TEST_F(Mixer, StopEndsTheClipAndItsOneShots) {
  AudioSource* s = source();
  s->set_clip(flat(48000));
  s->play();
  s->play_one_shot(flat(48000));
  audio.mix(10);
  // The source's clip and its one-shot are separate voices.
  EXPECT_EQ(audio.voice_count(), 2);
  s->stop();
  // No mix runs between the stop and this play, so the stop must end only what was started before
  // it. The different level, 0.25, tells which voice survived.
  s->play_one_shot(flat(48000, 0.25f));  // after the stop: kept
  audio.mix(10);
  EXPECT_FALSE(s->is_playing());
  EXPECT_EQ(audio.voice_count(), 1);
  EXPECT_FLOAT_EQ(left(5), 0.25f);
}

TEST_F(Mixer, PauseHoldsThePlaceAndUnpauseGoesOn) {
  AudioSource* s = source();
  s->set_clip(flat(4800));
  s->play();
  audio.mix(1200);
  s->pause();
  // A paused source reports that it is not playing, so paused() is what tells it from a stopped
  // one.
  EXPECT_FALSE(s->is_playing());
  EXPECT_TRUE(s->paused());
  audio.mix(10000);
  EXPECT_EQ(sounding_frames(), 0);
  // 1200 frames at 48000 Hz are 0.025 s, unchanged by the 10000 frames mixed during the pause. The
  // 3600 frames heard afterwards are the rest of the clip.
  EXPECT_NEAR(s->time(), 0.025f, 1e-4);
  s->unpause();
  audio.mix(10000);
  EXPECT_EQ(sounding_frames(), 3600);
}

TEST_F(Mixer, GlobalPauseSilencesWithoutAdvancing) {
  AudioSource* s = source();
  s->set_clip(flat(4800));
  s->play();
  AudioListener::set_pause(true);
  EXPECT_TRUE(AudioListener::pause());
  audio.mix(10000);
  EXPECT_EQ(sounding_frames(), 0);
  // Released before the second mix, which then plays all 4800 frames: none were used up during the
  // pause.
  AudioListener::set_pause(false);
  audio.mix(10000);
  EXPECT_EQ(sounding_frames(), 4800);
}

TEST_F(Mixer, SetTimeSeeksAndPlayRestartsFromTheStart) {
  AudioSource* s = source();
  s->set_clip(flat(4800));
  // 0.075 s is frame 3600, which leaves 1200 of 4800 to hear.
  s->set_time(0.075f);  // while stopped: where the next play starts
  s->play();
  audio.mix(10000);
  EXPECT_EQ(sounding_frames(), 1200);
  s->play();
  audio.mix(100);
  // This seeks a voice that is already playing: 0.09 s is frame 4320, which leaves 480.
  s->set_time(0.09f);
  audio.mix(10000);
  EXPECT_EQ(sounding_frames(), 480);
  s->play();
  s->play();  // twice in a frame: one voice
  audio.mix(10);
  EXPECT_EQ(audio.voice_count(), 1);
}

TEST_F(Mixer, ChangingTheClipStopsThePlayingOne) {
  AudioSource* s = source();
  s->set_clip(flat(4800));
  s->play();
  audio.mix(10);
  s->set_clip(flat(4800, 0.25f));
  // Setting another clip stops the source and does not start the new clip; that takes a play of
  // its own.
  EXPECT_FALSE(s->is_playing());
  s->play();
  audio.mix(10);
  EXPECT_FLOAT_EQ(left(5), 0.25f);
  EXPECT_EQ(audio.voice_count(), 1);
}

TEST_F(Mixer, MuteSilencesButKeepsPlaying) {
  AudioSource* s = source();
  s->set_clip(flat(4800));
  s->mute = true;
  s->play();
  // Half the clip, so the source is still in the middle of it when its state is read.
  audio.mix(2400);
  EXPECT_EQ(sounding_frames(), 0);
  EXPECT_TRUE(s->is_playing());
}

TEST_F(Mixer, DisablingOrDestroyingASourceSilencesIt) {
  AudioSource* a = source("A");
  a->set_clip(flat(48000));
  a->play();
  AudioSource* b = source("B");
  b->set_clip(flat(48000));
  b->play();
  audio.mix(10);
  EXPECT_EQ(audio.voice_count(), 2);
  // The disabled source reads as stopped at once, before another mix. Both clips last 48000
  // frames, so neither voice can have ended by itself in the 20 frames mixed.
  a->set_enabled(false);
  EXPECT_FALSE(a->is_playing());
  engine.destroy_immediate(&b->game_object());
  audio.mix(10);
  EXPECT_EQ(audio.voice_count(), 0);
  EXPECT_EQ(sounding_frames(), 0);
}

TEST_F(Mixer, PlayOnAwakeStartsAClipSetWhileBuilding) {
  AudioSource* s = nullptr;
  // Building inside engine.build lets the clip and loop be set before the source wakes. The
  // fixture's source() would not do here, since it clears play_on_awake.
  engine.build([&] {
    s = engine.create_object("Crowd")->add_component<AudioSource>();
    s->set_clip(flat(4800));
    s->set_loop(true);
  });
  EXPECT_TRUE(s->is_playing());
  s->set_enabled(false);
  s->set_enabled(true);  // and again on enable
  EXPECT_TRUE(s->is_playing());
  audio.mix(10);
  // One voice, though the source started twice: the first start left none behind.
  EXPECT_EQ(audio.voice_count(), 1);
}

TEST_F(Mixer, StereoClipsKeepTheirSides) {
  AudioSource* s = source();
  // Two frames of left 0.1 and right 0.7. Mixing the channels together would give 0.4 on both
  // sides.
  s->play_one_shot(AudioClip::from_samples("lr", {0.1f, 0.7f, 0.1f, 0.7f}, 2, kRate));
  audio.mix(2);
  EXPECT_FLOAT_EQ(left(1), 0.1f);
  EXPECT_FLOAT_EQ(right(1), 0.7f);
}

TEST_F(Mixer, EditingAClipWhilePlayingLeavesThePlayingVoiceAlone) {
  AudioClipPtr c = flat(4800);
  AudioSource* s = source();
  s->set_clip(c);
  s->play();
  audio.mix(10);
  const std::vector<float> quiet(4800, 0.1f);
  ASSERT_TRUE(c->set_data(quiet));
  // The voice goes on with the samples it started with, while the clip itself already reads back
  // the new ones.
  audio.mix(10);
  EXPECT_FLOAT_EQ(left(5), 0.5f);
  EXPECT_FLOAT_EQ(c->data()[0], 0.1f);
  // 4801 lies beyond the clip's 4800 frames, so the write is refused with false.
  EXPECT_FALSE(c->set_data(quiet, 4801));
}

TEST(AudioClips, LengthAndGeneratedSamples) {
  const AudioClipPtr c = AudioClip::generate("sine", 0.5f, 8000,
                                             [](double t) { return std::sin(2 * M_PI * 1000 * t); });
  // 0.5 s at 8000 Hz.
  EXPECT_EQ(c->frames(), 4000);
  EXPECT_FLOAT_EQ(c->length(), 0.5f);
  EXPECT_EQ(c->channels(), 1);
  EXPECT_NEAR(c->data()[2], 1.0f, 1e-6);  // a quarter of the period at 8 samples a period
  const AudioClipPtr odd = AudioClip::from_samples("odd", {0.1f, 0.2f, 3.0f}, 2, 100);
  EXPECT_EQ(odd->frames(), 1);  // a half frame is dropped
  const AudioClipPtr loud = AudioClip::from_samples("loud", {3.0f, -3.0f}, 1, 100);
  EXPECT_FLOAT_EQ(loud->data()[0], 1.0f);  // samples are kept in -1..1
  EXPECT_FLOAT_EQ(loud->data()[1], -1.0f);
}

TEST(SilentBackend, AdvancesWithTheEnginesFrameTime) {
  Engine engine;
  AudioSystem audio(&engine, {AudioBackend::Silent, kRate, 1024, true});
  auto* s = engine.create_object("S")->add_component<AudioSource>();
  s->set_clip(flat(4800));  // 0.1 s
  s->play();
  // Each 0.02 s frame mixes 0.02 * 48000 = 960 frames. Three frames make 2880, short of the clip's
  // 4800; six make 5760 and pass its end.
  engine.run_frames(3, 0.02f);
  EXPECT_TRUE(s->is_playing());
  EXPECT_EQ(audio.frames_mixed(), 3u * 960u);
  engine.run_frames(3, 0.02f);
  EXPECT_FALSE(s->is_playing());
  EXPECT_EQ(AudioSystem::current(), &audio);
}

TEST(SilentBackend, AVoiceOfASourceStaysNoLongerThanItsMixer) {
  Engine engine;
  auto* s = engine.create_object("S")->add_component<AudioSource>();
  {
    // The inner scope destroys the mixer while the one-shot still has 90 frames to play and the
    // source lives on.
    AudioSystem audio(&engine, {AudioBackend::Silent, kRate, 1024, false});
    s->play_one_shot(flat(100));
    audio.mix(10);
  }
  s->play_one_shot(flat(100));  // no mixer now: nothing to do, nothing to crash
  s->set_clip(flat(100));
  s->play();
  engine.step(0.02f);
  // With no mixer to advance or end the clip, the source goes on reporting that it plays.
  EXPECT_TRUE(s->is_playing());
}

// The silent backend writes down every play and one-shot with what it was asked for, per source
// and frame; settings changed later do not rewrite a record.
TEST_F(Mixer, TheSilentBackendRecordsWhatEverySourcePlayed) {
  AudioSource* engine_hum = source("Truck");
  engine_hum->set_clip(AudioClip::from_samples("Hum", std::vector<float>(480, 0.1f), 1, kRate));
  engine_hum->set_loop(true);
  engine_hum->set_volume(0.4f);
  engine_hum->set_pitch(1.5f);
  AudioSource* camera = source("Camera");
  // One finished step before the first play, so the hum is recorded in frame 1; the step after it
  // puts the click in frame 2.
  engine.step(0.02f);
  engine_hum->play();
  engine.step(0.02f);
  camera->play_one_shot(AudioClip::from_samples("Click", std::vector<float>(480, 0.1f), 1, kRate), 0.5f);
  camera->play_one_shot(nullptr);  // nothing to play, nothing written
  camera->play();                  // no clip: the same
  // Changed after the play was recorded, so the record checked below must still say 0.4.
  engine_hum->set_volume(1.0f);

  ASSERT_EQ(audio.played().size(), 2u);
  const PlayRecord& hum = audio.played()[0];
  EXPECT_EQ(hum.object, "Truck");
  EXPECT_EQ(hum.source, engine_hum->ref());
  EXPECT_EQ(hum.clip, "Hum");
  EXPECT_FALSE(hum.one_shot);
  EXPECT_TRUE(hum.loop);
  EXPECT_FLOAT_EQ(hum.volume, 0.4f);
  EXPECT_FLOAT_EQ(hum.pitch, 1.5f);
  EXPECT_EQ(hum.frame, 1u);
  const PlayRecord& click = audio.played()[1];
  EXPECT_EQ(click.object, "Camera");
  EXPECT_EQ(click.clip, "Click");
  EXPECT_TRUE(click.one_shot);
  EXPECT_FALSE(click.loop);
  EXPECT_FLOAT_EQ(click.volume, 0.5f);
  EXPECT_EQ(click.frame, 2u);

  ASSERT_EQ(audio.played_by(*camera).size(), 1u);
  EXPECT_EQ(audio.played_by(*camera)[0].clip, "Click");
  audio.clear_played();
  EXPECT_TRUE(audio.played().empty());
}

TEST_F(Mixer, TheRecordKeepsTheNewestPlaysOfALongRun) {
  AudioSource* s = source();
  const AudioClipPtr clip = flat(10);
  // Ten more than the limit, so old records have to go. The size may lie anywhere from half the
  // limit to the limit, which lets the oldest be dropped many at a time.
  const std::size_t plays = AudioSystem::kMaxPlayRecords + 10;
  for (std::size_t i = 0; i < plays; ++i) {
    s->set_volume(static_cast<float>(i % 2));
    s->play_one_shot(clip);
  }
  EXPECT_LE(audio.played().size(), AudioSystem::kMaxPlayRecords);
  EXPECT_GE(audio.played().size(), AudioSystem::kMaxPlayRecords / 2);
  // Volumes alternate between 0 and 1 by play number, so the last record must carry the parity of
  // the last play.
  EXPECT_FLOAT_EQ(audio.played().back().volume, static_cast<float>((plays - 1) % 2));
}

TEST(MixerWithADevice, KeepsNoRecord) {
  Engine engine;
  AudioSystem audio{&engine, {AudioBackend::Sdl, kRate, 1024, true}};
  // Asking for SDL can end in the silent backend when no device opens, and that one does keep
  // records, so the test is skipped before its check.
  if (audio.backend() != AudioBackend::Sdl) GTEST_SKIP() << "no SDL audio device here";
  auto* s = engine.create_object("Source")->add_component<AudioSource>();
  s->play_on_awake = false;
  s->play_one_shot(flat(100));
  EXPECT_TRUE(audio.played().empty());
}
