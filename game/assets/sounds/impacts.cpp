// Crashes and destruction: body hits, crushing metal, breaking glass, the car exploding, the
// wreck burning and the fireworks of a won level.
#include <cmath>

#include "game/assets/sounds/sound_makers.hpp"
#include "game/assets/sounds/synth.hpp"

namespace game::sounds::make {
namespace {

using namespace synth;

// A struck metal panel: inharmonic modes, each a decaying sine.
Buffer modes(double seconds, Rng& r, int count, float lo_hz, float hi_hz, float min_decay, float max_decay) {
  Buffer b(static_cast<std::size_t>(frames(seconds)), 0.0f);
  for (int m = 0; m < count; ++m) {
    // The spread is even by ratio, not by Hz: with crash's 250 to 3200, a draw of 0.5 gives
    // sqrt(250 * 3200), about 894 Hz.
    const double hz = lo_hz * std::pow(hi_hz / lo_hz, r.uniform());
    const double decay = r.range(min_decay, max_decay);
    const double onset = r.range(0, 0.02f);
    const float amp = r.range(0.3f, 1.0f);
    const double offset = r.uniform();
    std::size_t i = 0;
    while (i < b.size() && seconds_of(static_cast<int>(i)) - onset < 0) ++i;
    if (i == b.size()) continue;
    // The first sample at or after the onset can lie a fraction of a sample past it, so the
    // envelope starts from that exact distance and stays in step with t.
    Decay env(decay, seconds_of(static_cast<int>(i)) - onset);
    for (; i < b.size(); ++i) {
      const double t = seconds_of(static_cast<int>(i)) - onset;
      b[i] += amp * sine(hz * t + offset) * static_cast<float>(env.next());
    }
  }
  return b;
}

// Of all the layers, heft moves only the thump: at 0.5 it starts at 65 Hz and falls to 55% of
// that, 35.75 Hz, within 0.15 s. Hit, metal and debris draw from one Rng in turn, so an added draw
// changes everything after it.
Buffer crash(std::uint64_t seed, float heft) {
  constexpr double kLength = 1.4;
  Rng r(seed);
  Buffer b = sweep(
      kLength, [&](double t) { return (55 + 20 * heft) * (1.0 - 0.45 * std::min(1.0, t / 0.15)); },
      [](double t) { return attack_decay(t, 0.001, 0.12); });
  Buffer hit = burst(0.03, r, 0.3);
  filter(hit, Biquad::lowpass(3000));
  mix_into(b, hit, 0, 1.2f);
  Buffer metal = modes(kLength, r, 9, 250, 3200, 0.12f, 0.55f);
  mix_into(b, metal, 0, 0.25f);
  for (int k = 0; k < 12; ++k) {
    Buffer debris = burst(r.range(0.002f, 0.006f), r, 0.04);
    filter(debris, Biquad::bandpass(r.range(1000, 4000), 2));
    // Later debris is quieter: the gain goes from 0.855 at 0.05 s to 0.27 at 0.7 s.
    const double at = r.range(0.05f, 0.7f);
    mix_into(b, debris, at, static_cast<float>(0.9 * (1.0 - at)));
  }
  // The clipping depends on the level of the raw sum, so it comes before normalize. The fade goes
  // last and brings the final sample to zero.
  soft_clip(b, 1.6f);
  normalize(b, 0.9f);
  fade(b, 0, 0.1);
  return b;
}

}  // namespace

AudioClipPtr crash_0() { return make_clip("crash_0", crash(201, 0.5f)); }
AudioClipPtr crash_1() { return make_clip("crash_1", crash(202, 1.0f)); }
AudioClipPtr crash_2() { return make_clip("crash_2", crash(203, 0.0f)); }

// As a loop this has to meet itself at 2 s: the modes go through filter_ring, the groan is made of
// whole cycles, and no fade is applied, since it would leave a dip at the seam.
AudioClipPtr metal_bending() {
  constexpr double kLength = 2.0;
  Rng r(211);
  // Stick-slip: the sheet holds, then gives with a click, at uneven intervals.
  Buffer excite(static_cast<std::size_t>(frames(kLength)), 0.0f);
  // The gaps average 24 ms, so about 83 clicks fall in the loop. A t just under 2 s can round to
  // frame 88200, one past the end, and the modulo takes it to 0.
  for (double t = 0; t < kLength; t += r.range(0.008f, 0.04f))
    excite[static_cast<std::size_t>(frames(t)) % excite.size()] += r.range(0.2f, 1.0f) *
                                                                   (r.uniform() < 0.5f ? -1.0f : 1.0f);
  Buffer b(excite.size(), 0.0f);
  const float centres[] = {180, 420, 760, 1290, 2100};
  for (float c : centres) {
    Buffer mode = excite;
    filter_ring(mode, Biquad::bandpass(c * r.range(0.95f, 1.05f), r.range(30, 60)));
    mix_into(b, mode, 0, 1.0f);
  }
  // Bringing the metal to a known peak first fixes its balance with the groan; the second
  // normalize keeps that ratio.
  normalize(b, 0.6f);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds_of(static_cast<int>(i));
    // Over 2 s the 85 Hz tone makes 170 cycles, the 1 Hz wobble two and the 0.5 Hz swell one. The
    // wobble bends the pitch by 0.8 * 2 pi, about 5 Hz either way; the swell is full at 0.5 s and
    // silent at 1.5 s.
    const float groan = sine(85 * t + 0.8 * sin_cycles(t)) * static_cast<float>(0.5 + 0.5 * sin_cycles(0.5 * t));
    b[i] += 0.25f * groan;
  }
  normalize(b, 0.7f);
  return make_clip("metal_bending", std::move(b));
}

AudioClipPtr glass_break() {
  constexpr double kLength = 1.2;
  Rng r(221);
  Buffer b = burst(0.01, r, 0.1);
  filter(b, Biquad::highpass(2500));
  b.resize(static_cast<std::size_t>(frames(kLength)), 0.0f);
  for (int k = 0; k < 40; ++k) {
    const double onset = 0.5 * r.uniform() * r.uniform();  // most shards early
    const double hz = r.range(2500, 9000);
    const double decay = r.range(0.02f, 0.12f);
    const float amp = r.range(0.2f, 0.6f) * static_cast<float>(1.0 - onset);
    // Six decays take the ping down to about 0.25%, so it stops without a click. A late, long one
    // can reach 0.5 + 0.72 = 1.22 s and make b grow, hence the cut to kLength below.
    Buffer ping(static_cast<std::size_t>(frames(decay * 6)));
    Decay env(decay);
    for (std::size_t i = 0; i < ping.size(); ++i) {
      const double t = seconds_of(static_cast<int>(i));
      ping[i] = (sine(hz * t) + 0.5f * sine(hz * 2.32 * t)) * static_cast<float>(env.next());
    }
    mix_into(b, ping, onset, amp);
  }
  Buffer tail = white_noise(kLength, 222);
  filter(tail, Biquad::highpass(4000));
  for (std::size_t i = 0; i < tail.size(); ++i) tail[i] *= attack_decay(seconds_of(static_cast<int>(i)), 0.001, 0.25);
  mix_into(b, tail, 0, 0.3f);
  normalize(b, 0.85f);
  // Cutting has to come before the fade, or the faded end would be the part thrown away.
  b.resize(static_cast<std::size_t>(frames(kLength)));
  fade(b, 0, 0.1);
  return make_clip("glass_break", std::move(b));
}

AudioClipPtr car_explode() {
  constexpr double kLength = 2.5;
  Rng r(231);
  Buffer b = white_noise(kLength, 232);
  // The cutoff drops from 4150 Hz at the start to about 1620 Hz at 0.3 s and settles near 150 Hz,
  // so the blast dulls into a rumble.
  filter_moving(b, [](double t) { return Biquad::lowpass(150 + 4000 * std::exp(-t / 0.3)); });
  for (std::size_t i = 0; i < b.size(); ++i) b[i] *= attack_decay(seconds_of(static_cast<int>(i)), 0.003, 0.7);
  Buffer boom = sweep(
      kLength, [](double t) { return 60 - 32 * std::min(1.0, t / 0.6); },
      [](double t) { return attack_decay(t, 0.002, 0.5); });
  mix_into(b, boom, 0, 0.8f);
  for (int k = 0; k < 25; ++k) {
    Buffer pop = burst(r.range(0.002f, 0.008f), r, 0.05);
    filter(pop, Biquad::highpass(1200));
    mix_into(b, pop, r.range(0.3f, 2.2f), r.range(0.05f, 0.25f));
  }
  soft_clip(b, 2.0f);
  normalize(b, 0.95f);
  b.resize(static_cast<std::size_t>(frames(kLength)));
  fade(b, 0, 0.2);
  return make_clip("car_explode", std::move(b));
}

AudioClipPtr burning() {
  constexpr double kLength = 3.0;
  Rng r(241);
  Buffer b = white_noise(kLength, 242);
  // The copy is taken before b is lowpassed, while the noise still has its highs.
  Buffer hiss = b;
  filter_ring(b, Biquad::lowpass(250));
  filter_ring(hiss, Biquad::bandpass(3000, 1));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds_of(static_cast<int>(i));
    // The swell makes one cycle per loop, from 1.0 at 0.75 s to 0.2 at 2.25 s, so it joins up at
    // the seam. The hiss is added outside it and stays level.
    b[i] = b[i] * static_cast<float>(0.6 + 0.4 * sin_cycles(t / kLength)) * 3.0f + 0.15f * hiss[i];
  }
  for (int k = 0; k < 45; ++k) {
    Buffer pop = burst(r.range(0.001f, 0.004f), r, 0.025);
    filter(pop, Biquad::highpass(1500));
    // A pop that starts near 3 s carries on at the start of the loop instead of lengthening it.
    mix_into_ring(b, pop, r.range(0, static_cast<float>(kLength)), r.range(0.2f, 0.9f));
  }
  normalize(b, 0.6f);
  return make_clip("burning", std::move(b));
}

AudioClipPtr fireworks() {
  constexpr double kLength = 4.0;
  Rng r(251);
  Buffer b = silence(kLength);
  for (double at : {0.0, 0.7, 1.4, 2.0, 2.9}) {
    Buffer bang = burst(0.12, r, 0.6);
    filter(bang, Biquad::lowpass(1200));
    mix_into(b, bang, at, 1.0f);
    Buffer thud = sweep(
        0.5, [](double t) { return 80 - 40 * std::min(1.0, t / 0.3); },
        [](double t) { return attack_decay(t, 0.002, 0.12); });
    mix_into(b, thud, at, 0.7f);
    // Crackles start 0.1 to 0.9 s after their bang, so they run on into the next one. Those of the
    // last bang, at 2.9 s, end by about 3.82 s, within the clip.
    for (int k = 0; k < 30; ++k) {
      Buffer crackle = burst(r.range(0.0008f, 0.003f), r, 0.015);
      filter(crackle, Biquad::highpass(2500));
      mix_into(b, crackle, at + 0.1 + 0.8 * r.uniform(), r.range(0.1f, 0.4f));
    }
  }
  b.resize(static_cast<std::size_t>(frames(kLength)));
  normalize(b, 0.85f);
  fade(b, 0, 0.2);
  return make_clip("fireworks", std::move(b));
}

}  // namespace game::sounds::make
