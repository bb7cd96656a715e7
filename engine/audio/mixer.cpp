/*
 * Mixes the sources' sounds into stereo floats, on SDL's audio thread when a device is open and on
 * the game thread otherwise. At each frame's end readback() carries play positions and finished
 * voices back to the sources, then apply() turns the sources' state into voices with target gains.
 * render() works from those voices alone and never touches a source. Both threads use the voice
 * list, so it is read and changed under the device lock.
 */
#include "engine/audio/mixer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr int kMaxAdvanceFrames = 1 << 17;  // one auto-advance mixes at most ~2.7 s at 48 kHz

// Keeps SDL's callback out while it lives. Device 0 means silent mixing with no audio thread, so
// there is nothing to lock. A copy would unlock twice, hence none is allowed.
class LockGuard {
 public:
  explicit LockGuard(std::uint32_t device) : device_(device) {
    if (device_) SDL_LockAudioDevice(device_);
  }
  ~LockGuard() {
    if (device_) SDL_UnlockAudioDevice(device_);
  }
  LockGuard(const LockGuard&) = delete;
  LockGuard& operator=(const LockGuard&) = delete;

 private:
  std::uint32_t device_;
};

}  // namespace

AudioSystem::AudioSystem(Engine* engine, AudioSettings settings) : settings_(settings) {
  frequency_ = std::clamp(settings.frequency, 8000, 192000);
  if (settings.backend == AudioBackend::Sdl) {
    // Audio may already be running for someone else; it is shut down later only if it was started
    // here.
    bool ready = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    if (!ready && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) ready = sdl_audio_ours_ = true;
    if (ready) {
      SDL_AudioSpec want{};
      SDL_AudioSpec have{};
      want.freq = frequency_;
      want.format = AUDIO_F32SYS;
      want.channels = 2;
      want.samples = static_cast<Uint16>(std::clamp(settings.buffer_frames, 64, 8192));
      want.callback = &AudioSystem::sdl_callback;
      want.userdata = this;
      // Only the frequency may differ from the request; SDL converts the rest, so the callback can
      // count on stereo floats.
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
      if (device_ != 0) {
        // The real device rate, since render() derives its playback step from it.
        frequency_ = have.freq;
        backend_ = AudioBackend::Sdl;
        const char* d = SDL_GetCurrentAudioDriver();
        driver_ = d ? d : "";
        // SDL opens devices paused, so the callback cannot run before the fields above are set.
        SDL_PauseAudioDevice(device_, 0);
      }
    }
    // Reached when either the subsystem or the device failed. The error text is read before
    // quitting the subsystem.
    if (device_ == 0) {
      log::warning(std::string("Audio: no sound device (") + SDL_GetError() + "); mixing silently");
      if (sdl_audio_ours_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
      sdl_audio_ours_ = false;
    }
  }
  if (engine) engine->add_system(this);
}

// Closing the device ends the callback, which uses this object, before the members go. The
// SDL_WasInit checks cover a program that has already shut SDL's audio down and the device with
// it.
AudioSystem::~AudioSystem() {
  if (device_ != 0 && SDL_WasInit(SDL_INIT_AUDIO)) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (sdl_audio_ours_ && SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioSystem* AudioSystem::current() {
  Engine* e = Engine::current_or_null();
  return e ? e->get_system<AudioSystem>() : nullptr;
}

void AudioSystem::set_volume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

int AudioSystem::voice_count() const {
  LockGuard g(device_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.drop; }));
}

// A second registration keeps the first entry: a new one with play serial 0 would make apply()
// restart a sound that is already playing. No lock is needed, as the audio thread does not read
// sources_.
void AudioSystem::register_source(AudioSource& s) {
  const ObjectRef id = s.ref();
  for (const Registered& r : sources_)
    if (r.id == id) return;
  // Start from the serials as they are, less the play the source may have just asked for.
  sources_.push_back({Ref<AudioSource>(&s), id, 0, s.stop_serial_, s.seek_serial_});
}

// Keeps a log of plays for the silent backend only. When full it loses its older half in one go,
// so the cost of shifting the rest is not paid on each play.
void AudioSystem::note_play(const AudioSource& s, const AudioClip& clip, bool one_shot, float volume_scale) {
  if (backend_ != AudioBackend::Silent) return;
  if (played_.size() >= kMaxPlayRecords)
    played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(kMaxPlayRecords / 2));
  PlayRecord r;
  r.object = s.game_object().name;
  r.source = s.ref();
  r.clip = clip.name();
  r.one_shot = one_shot;
  r.loop = !one_shot && s.loop_;
  r.volume = s.volume_ * volume_scale;
  r.pitch = s.pitch_;
  r.frame = s.engine().time().frame_count;
  played_.push_back(std::move(r));
}

std::vector<PlayRecord> AudioSystem::played_by(const AudioSource& source) const {
  std::vector<PlayRecord> out;
  for (const PlayRecord& r : played_)
    if (r.source == source.ref()) out.push_back(r);
  return out;
}

// Cuts off all the source's sounds at once, one-shots included.
void AudioSystem::forget_source(const AudioSource& s) {
  const ObjectRef id = s.ref();
  LockGuard g(device_);
  std::erase_if(voices_, [&](const Voice& v) { return v.owner == id; });
  std::erase_if(sources_, [&](const Registered& r) { return r.id == id; });
}

// Readback goes first, so a clip that has ended is marked as stopped on its source before apply()
// decides which voices should exist.
void AudioSystem::sync() {
  LockGuard g(device_);
  readback();
  apply();
}

void AudioSystem::mix(int frames) {
  frames = std::max(0, frames);
  LockGuard g(device_);
  readback();
  apply();
  last_mix_.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
  render(last_mix_.data(), frames);
  // Read back again so that times and finished sounds show on the sources as soon as mix()
  // returns.
  readback();
}

void AudioSystem::frame_end() {
  Engine* e = attached_engine();
  if (backend_ == AudioBackend::Silent && settings_.auto_advance && e) {
    // The carry keeps the fraction of a frame: at 44100 Hz and 144 frames a second each step wants
    // 306.25, so three steps mix 306 and the fourth 307.
    const double want = static_cast<double>(e->time().unscaled_delta_time) * frequency_ + advance_carry_;
    // The epsilon keeps a float frame time such as 0.02 from coming out one frame short.
    const int frames = static_cast<int>(std::min<double>(std::floor(want + 1e-3), kMaxAdvanceFrames));
    // Time beyond the cap is thrown away, not made up later. The carry can be slightly negative
    // when the epsilon rounded up.
    advance_carry_ = std::clamp(want - frames, -1.0, 1.0);
    mix(frames);
  } else {
    sync();
  }
}

void AudioSystem::readback() {
  auto find = [&](ObjectRef id) -> Registered* {
    for (Registered& r : sources_)
      if (r.id == id) return &r;
    return nullptr;
  };
  for (Voice& v : voices_) {
    Registered* r = find(v.owner);
    AudioSource* s = r ? r->source.get() : nullptr;
    if (!s) {
      // The source no longer exists, so its voice goes too.
      v.drop = true;
      continue;
    }
    // One-shots report no time or state to the source; they are just removed when done.
    if (!v.main) {
      if (v.finished) v.drop = true;
      continue;
    }
    // Only the voice of the source's latest play() and seek speaks for it.
    if (v.serial != s->play_serial_ || r->seek_serial != s->seek_serial_) continue;
    // Without the serial check above, the end of an old voice would stop a clip that has just been
    // played again.
    if (v.finished) {
      s->playing_ = s->paused_ = false;
      s->time_ = 0;
      v.drop = true;
    } else {
      // Position counts the clip's own frames, so this is time within the clip whatever the pitch.
      s->time_ = static_cast<float>(v.position / v.frequency);
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return v.drop; });
  std::erase_if(sources_, [](const Registered& r) { return !r.source; });
}

void AudioSystem::apply() {
  // The audio thread reads this copy, which changes only under the lock.
  mix_paused_ = paused_;
  Engine* e = attached_engine() ? attached_engine() : Engine::current_or_null();
  AudioListener* listener = listener_.get();
  // The listener is kept between frames and searched for again only when it is gone or inactive.
  if ((!listener || !listener->is_active_and_enabled()) && e) {
    listener = nullptr;
    for (AudioListener* l : e->find_objects_of_type<AudioListener>())
      if (l->is_active_and_enabled()) {
        listener = l;
        break;
      }
    listener_ = listener;
  }
  Vec3 lpos{0}, lright = math::kRight;
  if (listener) {
    lpos = listener->transform().position();
    lright = listener->transform().right();
  }

  auto new_voice = [&](AudioSource& s, const AudioClip& clip, bool main) {
    Voice v;
    v.owner = s.ref();
    v.main = main;
    v.serial = s.play_serial_;
    // Sharing the block keeps the samples alive for the voice even if the clip is edited or
    // destroyed.
    v.data = clip.shared_data();
    v.channels = clip.channels();
    v.frames = clip.frames();
    v.frequency = clip.frequency();
    return v;
  };

  for (Registered& r : sources_) {
    AudioSource* s = r.source.get();
    if (!s) continue;
    const ObjectRef id = r.id;
    // Stops come before plays, so a stop and a new play within one frame end the old voices,
    // one-shots included, and still start the new one.
    if (r.stop_serial != s->stop_serial_) {
      for (Voice& v : voices_)
        if (v.owner == id) v.drop = true;
      r.stop_serial = s->stop_serial_;
    }
    Voice* main = nullptr;
    for (Voice& v : voices_)
      if (v.owner == id && v.main && !v.drop) main = &v;
    // Three cases follow: nothing should play, so the main voice goes; a new play replaces it; or
    // a seek alone moves the voice that is already there.
    if (!s->playing_ || !s->clip_) {
      if (main) main->drop = true;
    } else if (!main || main->serial != s->play_serial_ || r.play_serial != s->play_serial_) {
      if (main) main->drop = true;
      Voice v = new_voice(*s, *s->clip_, true);
      // Held to the last frame: a start at 2 s in a 1 s clip of 44100 Hz begins at frame 44099.
      v.position = std::min<double>(static_cast<double>(s->time_) * v.frequency, std::max(0, v.frames - 1));
      voices_.push_back(std::move(v));
      r.play_serial = s->play_serial_;
      r.seek_serial = s->seek_serial_;
    } else if (r.seek_serial != s->seek_serial_) {
      main->position = std::min<double>(static_cast<double>(s->seek_time_) * main->frequency,
                                        std::max(0, main->frames - 1));
      // The pending seek made readback() pass over a finished voice; clearing the flag lets it
      // sound again from the new place.
      main->finished = false;
      r.seek_serial = s->seek_serial_;
    }
    for (const AudioSource::OneShot& o : s->one_shots_) {
      Voice v = new_voice(*s, *o.clip, false);
      v.volume_scale = o.volume_scale;
      voices_.push_back(std::move(v));
    }
    // Emptied so that each request yields one voice.
    s->one_shots_.clear();

    // Gains: volume, then distance and direction for the 3D share.
    float gain = s->mute ? 0.0f : s->volume_ * volume_;
    float pan = s->stereo_pan_;
    const float blend = s->spatial_blend_;
    if (blend > 0 && listener) {
      const Vec3 to = s->transform().position() - lpos;
      const float d = glm::length(to);
      const float att = AudioSource::attenuation(s->rolloff, s->min_distance_, s->max_distance_, d);
      // The direction's share along the listener's right: 1 is fully right, -1 fully left, 0
      // straight ahead or behind. A source almost on top of the listener is centred, which avoids
      // dividing by zero.
      const float pan3d = d > 1e-4f ? glm::dot(to / d, lright) : 0.0f;
      // With a blend of 0.5 and an attenuation of 0.2 the gain is multiplied by 0.6.
      gain *= math::lerp(1.0f, att, blend);
      pan = math::lerp(pan, pan3d, blend);
    } else if (blend > 0 && !warned_no_listener_) {
      warned_no_listener_ = true;
      log::warning("Audio: no active AudioListener; 3D sounds play as 2D");
    }
    pan = std::clamp(pan, -1.0f, 1.0f);  // a unit dot product may stray past 1 by rounding
    // Panning only lowers the far side: 0.5 gives left 0.5 and right 1, and the centre leaves both
    // at full gain.
    const float gl = gain * (pan > 0 ? 1 - pan : 1.0f);
    const float gr = gain * (pan < 0 ? 1 + pan : 1.0f);
    // One-shots follow the source's volume, pan, pitch and pause as well, but only the main voice
    // loops.
    for (Voice& v : voices_) {
      if (v.owner != id || v.drop) continue;
      v.target_l = gl * v.volume_scale;
      v.target_r = gr * v.volume_scale;
      v.pitch = s->pitch_;
      v.paused = s->paused_;
      if (v.main) v.loop = s->loop_;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return v.drop; });
}

// SDL gives the length in bytes and already holds the device lock here; 4096 bytes are 512 stereo
// frames of 8 bytes.
void AudioSystem::sdl_callback(void* user, std::uint8_t* stream, int len) {
  auto* self = static_cast<AudioSystem*>(user);
  const int frames = len / static_cast<int>(2 * sizeof(float));
  self->render(reinterpret_cast<float*>(stream), frames);
}

// Runs on SDL's audio thread under the device lock (or on the game thread for mix()): no
// allocation, no logging.
void AudioSystem::render(float* out, int frames) {
  // Cleared before the early return, so a paused mixer outputs silence rather than whatever the
  // buffer held.
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
  frames_mixed_ += static_cast<std::uint64_t>(std::max(0, frames));
  if (mix_paused_ || frames <= 0) return;
  const float inv = 1.0f / static_cast<float>(frames);
  for (Voice& v : voices_) {
    if (v.finished || v.paused || v.drop) continue;
    if (!v.data || v.frames <= 0) {
      v.finished = true;
      continue;
    }
    // A new voice starts at its target gain; ramping up from zero would soften the start of the
    // sound.
    if (v.fresh) {
      v.gain_l = v.target_l;
      v.gain_r = v.target_r;
      v.fresh = false;
    }
    const float* d = v.data->data();
    const int ch = v.channels;
    const double n = v.frames;
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz device moves by 0.5.
    const double step = static_cast<double>(v.pitch) * v.frequency / frequency_;
    for (int i = 0; i < frames; ++i) {
      // Gains slide to their targets across the buffer, so a change of volume or pan makes no
      // click.
      const float t = static_cast<float>(i + 1) * inv;
      const float gl = v.gain_l + (v.target_l - v.gain_l) * t;
      const float gr = v.gain_r + (v.target_r - v.gain_r) * t;
      const auto idx = static_cast<std::int64_t>(v.position);
      const float frac = static_cast<float>(v.position - static_cast<double>(idx));
      std::int64_t next = idx + 1;
      // After the last frame comes the first for a loop, or the same frame again, so nothing past
      // the end is read.
      if (next >= v.frames) next = v.loop ? 0 : idx;
      const float* a = d + idx * ch;
      const float* b = d + next * ch;
      // Blends neighbouring frames: position 10.25 takes three quarters of frame 10 and a quarter
      // of frame 11.
      const float l = a[0] + (b[0] - a[0]) * frac;
      const float r = ch > 1 ? a[1] + (b[1] - a[1]) * frac : l;
      out[2 * i] += l * gl;
      out[2 * i + 1] += r * gr;
      v.position += step;
      // A negative pitch plays backwards, so the start is an end as well.
      if (v.position >= n || v.position < 0) {
        if (!v.loop) {
          v.finished = true;
          v.position = 0;
          break;
        }
        // In a loop of 100 frames, 100.5 wraps to 0.5 and -0.5 to 99.5. Adding n to a tiny
        // negative value can round to n itself, which would index past the end, so that becomes 0.
        v.position = std::fmod(v.position, n);
        if (v.position < 0) v.position += n;
        if (v.position >= n) v.position = 0;
      }
    }
    v.gain_l = v.target_l;
    v.gain_r = v.target_r;
  }
  // Several loud voices can add up to more than full scale.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
