// The small DSP kit the game's sounds are made with: a seeded noise source, oscillators,
// envelopes, filters and the buffer operations that turn a mono signal into a clip. Everything
// is deterministic: the same seed gives the same samples on every run.
//
// Loops are made seamless in one of two ways: every tone in them is a whole number of cycles
// over the loop's length (frequencies that are multiples of 1 / length), and filters run over
// the buffer as a ring (filter_ring), so the filter state at the end meets the start.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/clip.hpp"

namespace game::sounds::synth {

inline constexpr int kRate = 44100;  // Hz of every synthesized clip
inline constexpr double kTau = 6.283185307179586;

using Buffer = std::vector<float>;

// xorshift64*: small, fast and the same everywhere.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint64_t next();
  float uniform();                                     // [0, 1)
  float bipolar() { return uniform() * 2.0f - 1.0f; }  // [-1, 1)
  float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
  int below(int n);  // [0, n)

 private:
  std::uint64_t s_;
};

int frames(double seconds);
double seconds_of(int frame);
Buffer silence(double seconds);
Buffer white_noise(double seconds, std::uint64_t seed);

// Two-pole resonant filter (the audio cookbook's biquad), for one buffer at a time.
class Biquad {
 public:
  static Biquad lowpass(double hz, double q = 0.707);
  static Biquad highpass(double hz, double q = 0.707);
  static Biquad bandpass(double hz, double q);  // 0 dB at the centre
  float process(float x);
  void reset() { x1_ = x2_ = y1_ = y2_ = 0; }
  // Takes the other filter's tuning and keeps this one's state (for a filter that moves).
  void retune(const Biquad& o);

 private:
  static Biquad make(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Runs `f` over the buffer in place.
void filter(Buffer& b, Biquad f);
// The same as a ring: a first pass settles the state, so the result loops without a seam.
void filter_ring(Buffer& b, Biquad f);

// A filter whose tuning follows `at(t)`, retuned every 32 samples.
void filter_moving(Buffer& b, const std::function<Biquad(double)>& at);

// Envelopes: times in seconds, values 0..1.
float attack_decay(double t, double attack, double decay);  // linear rise, exponential fall
float adsr(double t, double attack, double decay, float sustain, double hold, double release);

// Oscillators at a phase in cycles (fractional part used).
float sine(double phase);
float saw(double phase);  // -1..1, band-limited by nothing: keep it low or filter it
float square(double phase, double duty = 0.5);
float triangle(double phase);

// A sine whose frequency follows `hz(t)` (phase accumulated sample by sample).
Buffer sweep(double seconds, const std::function<double(double)>& hz, const std::function<float(double)>& amp);

// Adds `src` times `gain` into `dst` from `at` seconds on (dst grows as needed).
void mix_into(Buffer& dst, const Buffer& src, double at = 0, float gain = 1);
// The same for a loop: what runs past the end comes in again at the start.
void mix_into_ring(Buffer& dst, const Buffer& src, double at = 0, float gain = 1);
// A short burst of white noise with an exponential decay (`decay` seconds), as clicks, claps
// and crackles are made of.
Buffer burst(double decay, Rng& rng, double length = 0);
// Hz of a MIDI note number (69 is A 440).
double midi_hz(double note);
void scale(Buffer& b, float gain);
void normalize(Buffer& b, float peak = 0.9f);
void soft_clip(Buffer& b, float drive = 1.5f);  // tanh, gain-corrected to keep ±1 at ±1
void fade(Buffer& b, double in_seconds, double out_seconds);
float peak(const Buffer& b);

// A mono clip at kRate.
engine::AudioClipPtr make_clip(std::string name, Buffer b);

}  // namespace game::sounds::synth
