// Audio components: AudioSource plays clips from its object's place, AudioListener is the ear
// (usually on the camera). The mixer (engine/audio/mixer.hpp) does the sound; a source only
// states what it wants, and the mixer takes it up once a frame (and before a manual mix), so
// every setter here is cheap and safe to call from any component.
//
// Rules:
// - volume is 0..1 (values outside are clamped: the mixer never amplifies); pitch is a playback
//   rate, clamped to -3..3 (0 holds the sound still, a negative pitch plays backwards);
//   spatial_blend 0 is a plain 2D sound, 1 is fully 3D.
// - 3D attenuation by the distance d to the listener: Logarithmic (the default) gives 1 up to
//   min_distance, then min_distance / d up to max_distance, then holds that level; Linear falls
//   from 1 at min_distance to 0 at max_distance. Without an active listener a 3D sound is heard
//   as a 2D one.
// - play() starts the clip from its start (or from a time set while stopped); stop() ends it and
//   the source's one-shots; pause() keeps the place for unpause(). play_one_shot() adds an
//   independent voice that follows the source's volume, pitch and place and is not counted by
//   is_playing(). A finished clip that does not loop stops by itself: is_playing() turns false and
//   time() reads 0.
// - Disabling the component or its object stops it; with play_on_awake a clip set before the
//   component wakes starts at once, and again whenever the component is enabled.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/clip.hpp"
#include "engine/core/object.hpp"

namespace engine {

class AudioSystem;

enum class AudioRolloff { Logarithmic, Linear };

class AudioSource : public Behaviour {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  bool play_on_awake = true;
  bool mute = false;
  AudioRolloff rolloff = AudioRolloff::Logarithmic;

  // Changing the clip of a playing source stops it.
  void set_clip(AudioClipPtr clip);
  const AudioClipPtr& clip() const { return clip_; }
  void set_loop(bool on) { loop_ = on; }
  bool loop() const { return loop_; }
  void set_volume(float v);
  float volume() const { return volume_; }
  void set_pitch(float p);
  float pitch() const { return pitch_; }
  void set_spatial_blend(float b);
  float spatial_blend() const { return spatial_blend_; }
  void set_min_distance(float d);  // metres, >= 0; max_distance is kept above it
  float min_distance() const { return min_distance_; }
  void set_max_distance(float d);
  float max_distance() const { return max_distance_; }
  void set_stereo_pan(float p);  // -1 left .. 1 right, for the 2D part
  float stereo_pan() const { return stereo_pan_; }

  void play();
  void stop();
  void pause();
  void unpause();
  void play_one_shot(const AudioClipPtr& clip, float volume_scale = 1.0f);
  bool is_playing() const { return playing_ && !paused_; }
  bool paused() const { return playing_ && paused_; }
  float time() const { return time_; }  // seconds into the clip
  void set_time(float seconds);

  // The gain of distance alone for these settings (1 at the source, 0 is silent).
  static float attenuation(AudioRolloff rolloff, float min_distance, float max_distance, float distance);

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  friend class AudioSystem;
  struct OneShot {
    AudioClipPtr clip;
    float volume_scale = 1;
  };
  AudioSystem* system() const;

  AudioClipPtr clip_;
  bool loop_ = false;
  float volume_ = 1;
  float pitch_ = 1;
  float spatial_blend_ = 0;
  float min_distance_ = 1;
  float max_distance_ = 500;
  float stereo_pan_ = 0;

  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  float start_time_ = 0;           // where the next play() starts
  std::uint64_t play_serial_ = 0;  // counts play() calls; the mixer restarts on a new one
  std::uint64_t stop_serial_ = 0;  // counts stop() calls; the mixer ends the one-shots
  std::uint64_t seek_serial_ = 0;
  float seek_time_ = 0;
  std::vector<OneShot> one_shots_;  // waiting for the mixer
};

class AudioListener : public Behaviour {
 public:
  // The global volume and pause of the current engine's mixer (1 and false without a mixer).
  static float volume();
  static void set_volume(float v);
  static bool pause();
  static void set_pause(bool paused);
};

}  // namespace engine
