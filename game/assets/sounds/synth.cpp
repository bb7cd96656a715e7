/*
 * Generates, filters and mixes mono sample buffers, and wraps the result as a clip. A sound
 * usually starts as noise, a sweep or silence, is shaped by a filter, gathers further layers
 * through mix_into, and is then levelled, faded and handed to make_clip. Times are given in
 * seconds and become sample counts through frames, so rounding is the same throughout. Noise
 * depends only on the Rng's state, which moves on with each draw, so the order of draws is part of
 * the sound. Loops use the ring versions, which keep the buffer's length and join its end to its
 * start.
 */
#include "game/assets/sounds/synth.hpp"

#include <algorithm>
#include <cmath>

namespace game::sounds::synth {

// A state of zero would stay zero for ever; the + 1 in the constructor keeps seed 0 away from it.
// The multiplication shapes only the output, not the state.
std::uint64_t Rng::next() {
  s_ ^= s_ >> 12;
  s_ ^= s_ << 25;
  s_ ^= s_ >> 27;
  return s_ * 0x2545F4914F6CDD1Dull;
}

// The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and rounding can't reach
// 1.
float Rng::uniform() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }

int Rng::below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

int frames(double seconds) { return std::max(0, static_cast<int>(std::lround(seconds * kRate))); }
Buffer silence(double seconds) { return Buffer(static_cast<std::size_t>(frames(seconds)), 0.0f); }

Buffer white_noise(double seconds, std::uint64_t seed) {
  Rng r(seed);
  Buffer b(static_cast<std::size_t>(frames(seconds)));
  for (float& s : b) s = r.bipolar();
  return b;
}

// Dividing by a0 here lets process do without it. The frequency passed to the three designs has to
// stay below kRate / 2, beyond which alpha turns negative and the filter grows without bound.
Biquad Biquad::make(double b0, double b1, double b2, double a0, double a1, double a2) {
  Biquad f;
  f.b0_ = b0 / a0;
  f.b1_ = b1 / a0;
  f.b2_ = b2 / a0;
  f.a1_ = a1 / a0;
  f.a2_ = a2 / a0;
  return f;
}

Biquad Biquad::lowpass(double hz, double q) {
  const double w = kTau * hz / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
  return make((1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
}

Biquad Biquad::highpass(double hz, double q) {
  const double w = kTau * hz / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
  return make((1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
}

Biquad Biquad::bandpass(double hz, double q) {
  const double w = kTau * hz / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
  return make(alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha);
}

void Biquad::retune(const Biquad& o) {
  b0_ = o.b0_;
  b1_ = o.b1_;
  b2_ = o.b2_;
  a1_ = o.a1_;
  a2_ = o.a2_;
}

void filter_moving(Buffer& b, const std::function<Biquad(double)>& at) {
  Biquad f;
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Index 0 is included, so the untuned filter never touches a sample. Retuning keeps the
    // filter's past samples; a fresh filter every 32 samples would click.
    if (i % 32 == 0) f.retune(at(seconds_of(static_cast<int>(i))));
    b[i] = f.process(b[i]);
  }
}

void filter(Buffer& b, Biquad f) {
  for (float& s : b) s = f.process(s);
}

void filter_ring(Buffer& b, Biquad f) {
  // The output of this pass is dropped and only the state is kept. It suits filters whose ringing
  // dies within one buffer length.
  for (float s : b) f.process(s);
  for (float& s : b) s = f.process(s);
}

Buffer sweep(double seconds, const std::function<double(double)>& hz, const std::function<float(double)>& amp) {
  Buffer b(static_cast<std::size_t>(frames(seconds)));
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds_of(static_cast<int>(i));
    b[i] = sine(phase) * amp(t);
    // Adding up the phase keeps the pitch right while it moves. With sine(hz(t) * t),
    // car_explode's boom would reach 60 - 2 * 32 = -4 Hz at 0.6 s instead of 28.
    phase += hz(t) / kRate;
  }
  return b;
}

void mix_into(Buffer& dst, const Buffer& src, double at, float gain) {
  const auto start = static_cast<std::size_t>(frames(std::max(0.0, at)));
  // The buffer grows but never shrinks, so makers with a set length resize afterwards.
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

void mix_into_ring(Buffer& dst, const Buffer& src, double at, float gain) {
  if (dst.empty()) return;
  const std::size_t n = dst.size();
  const auto start = static_cast<std::size_t>(frames(std::max(0.0, at))) % n;
  for (std::size_t i = 0; i < src.size(); ++i) dst[(start + i) % n] += src[i] * gain;
}

Buffer burst(double decay, Rng& rng, double length) {
  if (length <= 0) length = decay * 6;
  Buffer b(static_cast<std::size_t>(frames(length)));
  Decay env(decay);
  for (float& s : b) s = rng.bipolar() * static_cast<float>(env.next());
  return b;
}

double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

void scale(Buffer& b, float gain) {
  for (float& s : b) s *= gain;
}

float peak(const Buffer& b) {
  float p = 0;
  for (float s : b) p = std::max(p, std::fabs(s));
  return p;
}

void normalize(Buffer& b, float target) {
  const float p = peak(b);
  // Silence is left as it is, which avoids a division by zero.
  if (p > 0) scale(b, target / p);
}

void soft_clip(Buffer& b, float drive) {
  const float k = 1.0f / std::tanh(drive);
  for (float& s : b) s = std::tanh(s * drive) * k;
}

void fade(Buffer& b, double in_seconds, double out_seconds) {
  const int n = static_cast<int>(b.size());
  const int fi = std::min(n, frames(in_seconds)), fo = std::min(n, frames(out_seconds));
  for (int i = 0; i < fi; ++i) b[static_cast<std::size_t>(i)] *= static_cast<float>(i) / static_cast<float>(fi);
  // Counting from the end makes the very last sample zero. A zero-length fade skips its loop, so
  // nothing is divided by zero.
  for (int i = 0; i < fo; ++i) b[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / static_cast<float>(fo);
}

engine::AudioClipPtr make_clip(std::string name, Buffer b) {
  return engine::AudioClip::from_samples(std::move(name), std::move(b), 1, kRate);
}

}  // namespace game::sounds::synth
