// The truck's sounds: engine loops and start, wind, brake squeal, the three skids, gear shifts,
// exhaust flames, the boost and the end-of-race screech.
#include <algorithm>
#include <cmath>

#include "game/assets/sounds/sound_makers.hpp"
#include "game/assets/sounds/synth.hpp"

namespace game::sounds::make {
namespace {

using namespace synth;

// A combustion engine from its firing phase (in firing cycles, one per sample): a harmonic
// body whose loudness pulses with each firing, plus a puff of filtered noise per firing. `lope`
// is how unevenly the cycles fire (0 even), `brightness` 0..1 the share of the high harmonics.
// A phase that ends on a whole cycle count, with `cycle_count` cycles, loops without a seam.
Buffer engine_voice(const std::vector<double>& phase, int cycle_count, float lope, float brightness,
                    std::uint64_t seed) {
  Rng r(seed);
  // Keeps at least one gain in the table, because the lookup further down takes a remainder by its
  // size.
  std::vector<float> cycle_gain(static_cast<std::size_t>(std::max(1, cycle_count)));
  for (float& g : cycle_gain) g = 1.0f - lope * r.uniform();
  constexpr int kHarmonics = 10;
  float amp[kHarmonics];
  double offset[kHarmonics];
  for (int h = 0; h < kHarmonics; ++h) {
    // Amplitudes fall as a power of the harmonic's number, and brightness flattens the slope. At
    // 0.75 the exponent is -0.775 and the tenth harmonic keeps about 0.17 of the first; at 0.2 it
    // is -1.16 and keeps about 0.07, before the random spread.
    amp[h] = static_cast<float>(std::pow(h + 1.0, -(1.3 - 0.7 * brightness))) * r.range(0.7f, 1.3f);
    offset[h] = r.uniform();
  }
  Buffer noise = white_noise(seconds_of(static_cast<int>(phase.size())), seed + 1);
  filter_ring(noise, Biquad::lowpass(500 + 900 * brightness));
  Buffer out(phase.size());
  for (std::size_t i = 0; i < phase.size(); ++i) {
    const double p = phase[i];
    // The whole part of the phase picks the firing's gain, and a phase running past the table
    // starts again at its first entry. The phase must not be negative, or the index would be too.
    const auto c = static_cast<std::size_t>(static_cast<long long>(std::floor(p)) %
                                            static_cast<long long>(cycle_gain.size()));
    const double f = p - std::floor(p);
    // Each firing starts at full strength and falls to about 0.007 of it by the end of the cycle;
    // the jump back up at the next whole phase is the audible beat.
    const float pulse = static_cast<float>(std::exp(-f * 5.0)) * cycle_gain[c];
    float tone = 0;
    for (int h = 0; h < kHarmonics; ++h) tone += amp[h] * sine((h + 1) * p + offset[h]);
    out[i] = tone * (0.55f + 0.45f * pulse) + noise[i] * pulse * 1.2f;
  }
  return out;
}

// Rounds the firings to a whole number and spreads them evenly over the samples. At 60 Hz for one
// second the last sample stands one step short of phase 60, so the next pass carries straight on.
// The first normalize gives the soft clip a known level, the second sets the final loudness.
Buffer engine_loop(double firing_hz, double seconds, float lope, float brightness, std::uint64_t seed) {
  const int cycles = static_cast<int>(std::lround(firing_hz * seconds));
  const int n = frames(seconds);
  std::vector<double> phase(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) phase[static_cast<std::size_t>(i)] = static_cast<double>(cycles) * i / n;
  Buffer b = engine_voice(phase, cycles, lope, brightness, seed);
  filter_ring(b, Biquad::lowpass(1500 + 2500 * brightness));
  normalize(b, 0.8f);
  soft_clip(b, 1.4f);
  normalize(b, 0.7f);
  return b;
}

// Partials of `hz` (whole cycles over a loop of `seconds` when hz × seconds is whole) with a
// vibrato of `vib_hz` and depth `vib_cycles`.
double fm_phase(double t, double hz, double vib_hz, double vib_cycles) {
  // The vibrato shifts the phase, so the pitch swings by 2π × `vib_hz` × `vib_cycles`: 6 Hz and
  // 1.5 cycles give about 57 Hz either way. For a closed loop `vib_hz` × seconds must be whole as
  // well.
  return hz * t + vib_cycles * sin_cycles(vib_hz * t);
}

Buffer whoosh(double seconds, double lo_hz, double hi_hz, double attack, double decay, std::uint64_t seed) {
  Buffer b = white_noise(seconds, seed);
  filter_moving(b, [&](double t) {
    const double x = std::min(1.0, t / std::max(attack * 2.0, 1e-3));
    // The rise is a quarter sine lasting twice the attack, while the decay already pulls down, so
    // `hi_hz` is a bound that is not reached. For the flame at 0.16 s the centre is 300 + 1100 ×
    // 0.77, about 1140 Hz.
    const double centre = lo_hz + (hi_hz - lo_hz) * std::sin(x * kTau / 4) * std::exp(-t / (decay * 2.0));
    return Biquad::bandpass(std::max(80.0, centre), 1.2);
  });
  for (std::size_t i = 0; i < b.size(); ++i) b[i] *= attack_decay(seconds_of(static_cast<int>(i)), attack, decay);
  Buffer rumble = white_noise(seconds, seed + 7);
  filter(rumble, Biquad::lowpass(160));
  for (std::size_t i = 0; i < rumble.size(); ++i)
    b[i] += 2.5f * rumble[i] * attack_decay(seconds_of(static_cast<int>(i)), attack, decay);
  return b;
}

// A thump that drops to 60 % of its pitch within 0.08 s, 90 Hz to 54, under two clicks. Clicks and
// delay draw from one generator in turn, so reordering them changes the sound of a given seed.
Buffer gear_shift(double thump_hz, std::uint64_t seed) {
  Rng r(seed);
  Buffer b = sweep(
      0.3, [&](double t) { return thump_hz * (1.0 - 0.4 * std::min(1.0, t / 0.08)); },
      [](double t) { return attack_decay(t, 0.002, 0.045); });
  Buffer clack = burst(0.004, r, 0.03);
  filter(clack, Biquad::highpass(1800));
  mix_into(b, clack, 0.0, 0.8f);
  Buffer second = burst(0.003, r, 0.03);
  filter(second, Biquad::bandpass(3200, 2));
  mix_into(b, second, 0.06 + 0.02 * r.uniform(), 0.6f);
  normalize(b, 0.75f);
  fade(b, 0, 0.02);
  return b;
}

}  // namespace

AudioClipPtr engine_on() { return make_clip("engine_on", engine_loop(60, 1.0, 0.12f, 0.75f, 11)); }
AudioClipPtr engine_off() { return make_clip("engine_off", engine_loop(38, 1.0, 0.35f, 0.2f, 12)); }

AudioClipPtr engine_start() {
  constexpr double kLength = 1.9;
  const int n = frames(kLength);
  Rng r(13);
  // The starter: a whining motor dragged down at each compression.
  Buffer b(static_cast<std::size_t>(n), 0.0f);
  double starter = 0;
  for (int i = 0; i < frames(0.75); ++i) {
    const double t = seconds_of(i);
    const double drag = 0.5 + 0.5 * sin_cycles(9 * t);
    starter += (160 + 40 * drag) / kRate;
    // The decay of 10 s hardly shows here; the linear ramp over the last 0.1 s is what ends the
    // starter, at 0.75 s, after the engine has already begun at 0.6 s.
    const float env = attack_decay(t, 0.02, 10) * static_cast<float>(std::min(1.0, (0.75 - t) / 0.1));
    b[static_cast<std::size_t>(i)] = (0.5f * saw(starter) + 0.25f * r.bipolar()) *
                                     static_cast<float>(0.35 + 0.65 * drag) * env;
  }
  filter(b, Biquad::lowpass(2200));
  scale(b, 0.5f);
  // Then it catches: the firing rate runs up past idle and settles.
  std::vector<double> phase(static_cast<std::size_t>(n), 0.0);
  double p = 0;
  for (int i = 0; i < n; ++i) {
    const double t = seconds_of(i) - 0.6;
    // The three pieces meet without a jump: 8 Hz until the engine catches, a climb to 75 in 0.35
    // s, then 38 + 37 = 75 sinking towards 38, the rate of the `engine_off` loop. The phase is
    // summed sample by sample because the rate changes.
    const double hz = t < 0 ? 8 : t < 0.35 ? 8 + (75 - 8) * (t / 0.35) : 38 + 37 * std::exp(-(t - 0.35) / 0.3);
    p += hz / kRate;
    phase[static_cast<std::size_t>(i)] = p;
  }
  // The phase runs through about 66 firings, so a table of 97 gains is long enough that none
  // repeats.
  Buffer engine = engine_voice(phase, 97, 0.3f, 0.5f, 14);
  for (int i = 0; i < n; ++i) {
    const double t = seconds_of(i) - 0.6;
    const double rise = std::clamp(t / 0.12, 0.0, 1.0);
    const double tail = std::clamp(1.0 - (t - 1.1) / 0.2, 0.0, 1.0);
    engine[static_cast<std::size_t>(i)] *= static_cast<float>(rise * tail);
  }
  filter(engine, Biquad::lowpass(2500));
  normalize(engine, 0.8f);
  mix_into(b, engine);
  soft_clip(b, 1.3f);
  normalize(b, 0.8f);
  return make_clip("engine_start", std::move(b));
}

AudioClipPtr wind() {
  constexpr double kLength = 2.0;
  Buffer b = white_noise(kLength, 21);
  // Copied before the first filter runs, so both bands are cut from the same raw noise.
  Buffer high = b;
  filter_ring(b, Biquad::bandpass(600, 0.7));
  filter_ring(high, Biquad::bandpass(1800, 2.0));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds_of(static_cast<int>(i));
    // 0.5 Hz and 1.5 Hz make one and three whole cycles in the two seconds, so the gusts meet at
    // the loop point. A new length must keep both products whole.
    const float gust = static_cast<float>(0.7 + 0.2 * sin_cycles(0.5 * t) + 0.1 * std::sin(kTau * 1.5 * t + 1));
    b[i] = (b[i] + 0.3f * high[i]) * gust;
  }
  normalize(b, 0.6f);
  return make_clip("wind", std::move(b));
}

AudioClipPtr brake() {
  constexpr double kLength = 1.0;
  Buffer b(static_cast<std::size_t>(frames(kLength)));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds_of(static_cast<int>(i));
    const float wobble = static_cast<float>(0.8 + 0.2 * sin_cycles(3 * t));
    b[i] = (sine(fm_phase(t, 2200, 6, 1.5)) + 0.35f * sine(fm_phase(t, 3310, 6, 2.2))) * wobble;
  }
  Buffer hiss = white_noise(kLength, 31);
  filter_ring(hiss, Biquad::highpass(3000));
  mix_into(b, hiss, 0, 0.15f);
  normalize(b, 0.5f);
  return make_clip("brake", std::move(b));
}

AudioClipPtr skid_asphalt() {
  constexpr double kLength = 1.0;
  Buffer b(static_cast<std::size_t>(frames(kLength)));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds_of(static_cast<int>(i));
    const float am = static_cast<float>(0.75 + 0.25 * sin_cycles(11 * t));
    // The upper partial doubles both the pitch and the vibrato depth, so it stays an exact octave
    // above the lower one all through the swing.
    b[i] = (sine(fm_phase(t, 1000, 7, 0.9)) + 0.3f * sine(fm_phase(t, 2000, 7, 1.8))) * am;
  }
  Buffer rub = white_noise(kLength, 41);
  filter_ring(rub, Biquad::bandpass(1200, 3));
  mix_into(b, rub, 0, 1.5f);
  normalize(b, 0.6f);
  return make_clip("skid_asphalt", std::move(b));
}

AudioClipPtr skid_grass() {
  constexpr double kLength = 1.0;
  Rng r(51);
  Buffer b = white_noise(kLength, 52);
  filter_ring(b, Biquad::lowpass(700));
  Buffer crackle(b.size(), 0.0f);
  for (int k = 0; k < 60; ++k) {
    Buffer c = burst(0.003, r, 0.02);
    filter(c, Biquad::bandpass(2500, 1.5));
    mix_into_ring(crackle, c, r.range(0, static_cast<float>(kLength)), r.range(0.3f, 1.0f));
  }
  mix_into(b, crackle, 0, 0.8f);
  normalize(b, 0.6f);
  return make_clip("skid_grass", std::move(b));
}

AudioClipPtr skid_sand() {
  constexpr double kLength = 1.0;
  Rng r(61);
  Buffer b = white_noise(kLength, 62);
  Buffer bright = b;
  filter_ring(b, Biquad::highpass(2500));
  filter_ring(bright, Biquad::bandpass(5000, 1));
  Buffer grains(b.size(), 0.0f);
  for (int k = 0; k < 300; ++k) {
    const float at = r.range(0, static_cast<float>(kLength));
    mix_into_ring(grains, burst(0.0008, r, 0.006), at, r.uniform());
  }
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float am = static_cast<float>(0.8 + 0.2 * sin_cycles(4 * seconds_of(static_cast<int>(i))));
    b[i] = (0.6f * b[i] + 0.5f * bright[i] + 0.4f * grains[i]) * am;
  }
  normalize(b, 0.55f);
  return make_clip("skid_sand", std::move(b));
}

AudioClipPtr gear_shift_0() { return make_clip("gear_shift_0", gear_shift(90, 71)); }
AudioClipPtr gear_shift_1() { return make_clip("gear_shift_1", gear_shift(110, 72)); }
AudioClipPtr gear_shift_2() { return make_clip("gear_shift_2", gear_shift(75, 73)); }

AudioClipPtr flame() {
  Buffer b = whoosh(0.8, 300, 1400, 0.08, 0.3, 81);
  normalize(b, 0.7f);
  fade(b, 0, 0.05);
  return make_clip("flame", std::move(b));
}

AudioClipPtr boost() {
  Buffer b = whoosh(1.2, 400, 2200, 0.05, 0.35, 91);
  normalize(b, 0.6f);
  Buffer boom = sweep(
      0.8, [](double t) { return 70 - 35 * std::min(1.0, t / 0.4); },
      [](double t) { return attack_decay(t, 0.003, 0.25); });
  // Boom and blast both enter at 0.05 s, the attack time given to the whoosh, so the three peak
  // nearly together.
  mix_into(b, boom, 0.05, 0.9f);
  Rng r(92);
  Buffer blast = burst(0.2, r, 0.8);
  filter(blast, Biquad::lowpass(400));
  mix_into(b, blast, 0.05, 1.2f);
  soft_clip(b, 1.5f);
  normalize(b, 0.85f);
  fade(b, 0, 0.05);
  return make_clip("boost", std::move(b));
}

AudioClipPtr race_end_brake() {
  constexpr double kLength = 1.5;
  const int n = frames(kLength);
  Buffer b(static_cast<std::size_t>(n));
  double p = 0;
  for (int i = 0; i < n; ++i) {
    const double t = seconds_of(i);
    p += (1400 - 700 * t / kLength + 40 * sin_cycles(8 * t)) / kRate;
    // Doubling the summed phase keeps the overtone an octave up through the glide and wobble. The
    // envelope times, 0.03 + 0.1 + 1.0 + 0.37, add up to the clip's 1.5 s; change them together
    // with the length.
    b[static_cast<std::size_t>(i)] = (sine(p) + 0.3f * sine(2 * p)) * adsr(t, 0.03, 0.1, 0.8f, 1.0, 0.37);
  }
  Buffer rub = white_noise(kLength, 101);
  filter_moving(rub, [&](double t) { return Biquad::bandpass(1500 - 900 * t / kLength, 2.5); });
  for (int i = 0; i < n; ++i) rub[static_cast<std::size_t>(i)] *= adsr(seconds_of(i), 0.02, 0.1, 0.9f, 1.0, 0.38);
  mix_into(b, rub, 0, 2.0f);
  normalize(b, 0.7f);
  return make_clip("race_end_brake", std::move(b));
}

}  // namespace game::sounds::make
