// The small DSP kit the game's sounds are made with: a seeded noise source, oscillators,
// envelopes, filters and the buffer operations that turn a mono signal into a clip. Everything
// is deterministic: the same seed gives the same samples on every run.
//
// Loops are made seamless in one of two ways: every tone in them is a whole number of cycles
// over the loop's length (frequencies that are multiples of 1 / length), and filters run over
// the buffer as a ring (filter_ring), so the filter state at the end meets the start.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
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
inline double seconds_of(int frame) { return static_cast<double>(frame) / kRate; }
Buffer silence(double seconds);
Buffer white_noise(double seconds, std::uint64_t seed);

// Two-pole resonant filter (the audio cookbook's biquad), for one buffer at a time.
class Biquad {
 public:
  static Biquad lowpass(double hz, double q = 0.707);
  static Biquad highpass(double hz, double q = 0.707);
  static Biquad bandpass(double hz, double q);  // 0 dB at the centre
  float process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
  }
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
inline float attack_decay(double t, double attack, double decay) {  // linear rise, exponential fall
  if (t < 0) return 0;
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / std::max(decay, 1e-6)));
}
inline float adsr(double t, double attack, double decay, float sustain, double hold, double release) {
  if (t < 0) return 0;
  if (t < attack) return static_cast<float>(t / attack);
  t -= attack;
  if (t < decay) return static_cast<float>(1.0 - (1.0 - sustain) * t / decay);
  t -= decay;
  if (t < hold) return sustain;
  t -= hold;
  if (t < release) return static_cast<float>(sustain * (1.0 - t / release));
  return 0;
}

inline double frac(double p) { return p - std::floor(p); }

// sin(2 pi x), x in cycles: the argument is cut to the nearest quarter cycle and two short
// series (sine and cosine to the 15th and 16th power, within 1e-16 over the eighth of a cycle
// either side) finish it, several times cheaper than std::sin and the same
// to far below a float's rounding. The makers call it millions of times a clip.
inline double sin_cycles(double x) {
  // Taylor coefficients of sin r / r and cos r in r squared, the highest first.
  static constexpr double kSin[] = {-1.0 / 1307674368000, 1.0 / 6227020800, -1.0 / 39916800, 1.0 / 362880,
                                    -1.0 / 5040,          1.0 / 120,        -1.0 / 6,        1};
  static constexpr double kCos[] = {1.0 / 20922789888000,
                                    -1.0 / 87178291200,
                                    1.0 / 479001600,
                                    -1.0 / 3628800,
                                    1.0 / 40320,
                                    -1.0 / 720,
                                    1.0 / 24,
                                    -1.0 / 2,
                                    1};
  const double f = frac(x);                  // [0, 1)
  const double q = std::floor(f * 4 + 0.5);  // the nearest quarter, 0..4
  const double r = (f - q * 0.25) * kTau;    // [-pi/4, pi/4]
  const double r2 = r * r;
  const int quarter = static_cast<int>(q) & 3;
  if (quarter % 2 == 0) {
    double s = kSin[0];
    for (std::size_t i = 1; i < std::size(kSin); ++i) s = s * r2 + kSin[i];
    return quarter == 0 ? s * r : -s * r;
  }
  double c = kCos[0];
  for (std::size_t i = 1; i < std::size(kCos); ++i) c = c * r2 + kCos[i];
  return quarter == 1 ? c : -c;
}

// Oscillators at a phase in cycles (fractional part used).
inline float sine(double phase) { return static_cast<float>(sin_cycles(phase)); }
// -1..1, not band-limited: keep it low or filter it.
inline float saw(double phase) { return static_cast<float>(2.0 * frac(phase) - 1.0); }
inline float square(double phase, double duty = 0.5) { return frac(phase) < duty ? 1.0f : -1.0f; }
inline float triangle(double phase) { return static_cast<float>(1.0 - 4.0 * std::fabs(frac(phase) - 0.5)); }

// sin(2 pi (start + n x step)) for n = 0, 1, 2...: a unit vector turned by the step each
// sample (four products), set again from the exact phase every 1024 samples so the rounding
// never gathers past parts in 1e13. For the slow sines of a clip's swells and vibratos.
class SinSteps {
 public:
  SinSteps(double step_cycles, double start_cycles = 0)
      : start_(start_cycles), step_(step_cycles), c_(sin_cycles(step_cycles + 0.25)), s_(sin_cycles(step_cycles)) {
    anchor();
  }
  double next() {
    if (left_ == 0) anchor();
    const double v = y_;
    const double x = x_ * c_ - y_ * s_;
    y_ = y_ * c_ + x_ * s_;
    x_ = x;
    --left_;
    ++n_;
    return v;
  }

 private:
  static constexpr int kAnchorEvery = 1024;
  void anchor() {
    const double ph = start_ + step_ * static_cast<double>(n_);
    y_ = sin_cycles(ph);
    x_ = sin_cycles(ph + 0.25);
    left_ = kAnchorEvery;
  }
  double start_, step_, c_, s_, x_ = 1, y_ = 0;
  long long n_ = 0;
  int left_ = 0;
};

// exp(-t / decay) at t = 0, 1/kRate, 2/kRate...: one product a sample, the step's rounding
// adding up to parts in 1e11 over a minute, far below a float's.
class Decay {
 public:
  explicit Decay(double decay_seconds, double from_seconds = 0)
      : value_(std::exp(-from_seconds / decay_seconds)), step_(std::exp(-1.0 / (kRate * decay_seconds))) {}
  double next() {
    const double v = value_;
    value_ *= step_;
    return v;
  }

 private:
  double value_, step_;
};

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
