// The mixer: every playing clip of every AudioSource summed into one float32 stereo stream, with
// the sources' volume, pitch (by resampling) and 3D attenuation relative to the AudioListener.
//
// Backends:
// - Sdl: an SDL2 audio device (float32 stereo) whose callback mixes under SDL's device lock.
//   Where there is no sound card SDL's "dummy" driver (SDL_AUDIODRIVER=dummy) drives the same
//   callback with no output; when no device opens at all the mixer falls back to Silent and says
//   so in one warning.
// - Silent: no device; the mix advances with the engine's unscaled frame time (auto_advance), or
//   only when mix(frames) is called, and the last mix can be read, which is how tests listen.
//   It also writes down every play() and play_one_shot() of its sources (played()), the way the
//   null render device records draws, so tests read what was played without listening.
//
// The game thread hands its sources' state to the mix once a frame (frame_end) and whenever
// mix() is called; the callback never allocates or frees.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/clip.hpp"
#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"

namespace engine {

enum class AudioBackend { Silent, Sdl };

// One play() or play_one_shot() of a source, as the silent backend records it.
struct PlayRecord {
  std::string object;       // the source's object name
  ObjectRef source;         // the AudioSource
  std::string clip;         // the clip's name
  bool one_shot = false;    // play_one_shot(); else play() of the source's own clip
  bool loop = false;        // play(): the source's loop flag at the call; false for one-shots
  float volume = 1;         // the source's volume, times the one-shot's scale
  float pitch = 1;          // the source's pitch at the call
  std::uint64_t frame = 0;  // the engine's frame count at the call
};

struct AudioSettings {
  AudioBackend backend = AudioBackend::Sdl;
  int frequency = 48000;     // Hz of the mix
  int buffer_frames = 1024;  // device buffer, frames
  bool auto_advance = true;  // Silent: advance by the engine's frame time at each frame end
};

class AudioSystem final : public EngineSystem {
 public:
  explicit AudioSystem(Engine* engine = nullptr, AudioSettings settings = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem* current();  // the mixer of the current engine, or null

  AudioBackend backend() const { return backend_; }  // Silent after a failed device open
  int frequency() const { return frequency_; }
  const std::string& device_driver() const { return driver_; }  // SDL's driver name, or ""

  // Global volume 0..1 and pause (the listener's controls).
  void set_volume(float v);
  float volume() const { return volume_; }
  void set_paused(bool p) { paused_ = p; }
  bool paused() const { return paused_; }

  // Takes up the sources' state and mixes `frames` frames at once (any backend: with a device
  // this mix is not heard, only kept); the result is last_mix().
  void mix(int frames);
  // Interleaved left/right samples of the last mix() or auto-advance.
  const std::vector<float>& last_mix() const { return last_mix_; }
  // Frames mixed since the start, by any path (the device's callback too).
  std::uint64_t frames_mixed() const { return frames_mixed_.load(); }
  int voice_count() const;  // voices playing or paused

  // Silent backend: every play, oldest first (the oldest half is dropped past kMaxPlayRecords, so
  // a long headless run stays small). Empty with a device.
  static constexpr std::size_t kMaxPlayRecords = 4096;
  const std::vector<PlayRecord>& played() const { return played_; }
  std::vector<PlayRecord> played_by(const AudioSource& source) const;
  void clear_played() { played_.clear(); }

  // Hands the sources' state to the mix and reads back what finished. Runs at frame_end.
  void sync();

  void frame_end() override;

 private:
  friend class AudioSource;
  struct Voice {
    ObjectRef owner;
    bool main = true;
    std::uint64_t serial = 0;
    std::shared_ptr<const std::vector<float>> data;
    int channels = 1;
    int frames = 0;
    int frequency = 1;
    double position = 0;  // source frames
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    bool finished = false;
    float volume_scale = 1;            // one-shots
    float gain_l = 0, gain_r = 0;      // as last mixed
    float target_l = 0, target_r = 0;  // wanted now; the mix ramps to it over one block
    bool fresh = true;                 // starts at its target, no ramp
    bool drop = false;                 // to be removed by the game thread
  };
  struct Registered {
    Ref<AudioSource> source;
    ObjectRef id;
    std::uint64_t play_serial = 0, stop_serial = 0, seek_serial = 0;
  };

  void register_source(AudioSource& s);
  void note_play(const AudioSource& s, const AudioClip& clip, bool one_shot, float volume_scale);
  void forget_source(const AudioSource& s);
  void readback();
  void apply();
  void render(float* out, int frames);
  static void sdl_callback(void* user, std::uint8_t* stream, int len);

  AudioBackend backend_ = AudioBackend::Silent;
  AudioSettings settings_;
  int frequency_ = 48000;
  std::uint32_t device_ = 0;
  bool sdl_audio_ours_ = false;
  std::string driver_;
  float volume_ = 1;
  bool paused_ = false;
  bool mix_paused_ = false;    // paused_ as the callback sees it: under lock()
  std::vector<Voice> voices_;  // shared with the callback: under lock()
  std::vector<Registered> sources_;
  Ref<AudioListener> listener_;  // the last one found active
  std::vector<float> last_mix_;
  std::vector<PlayRecord> played_;
  double advance_carry_ = 0;
  std::atomic<std::uint64_t> frames_mixed_{0};
  bool warned_no_listener_ = false;
};

}  // namespace engine
