// Short sounds of the interface and the rewards: clicks, the cash register, coins, points, the
// score count-up, the race countdown and the gates.
#include <cmath>

#include "game/assets/sounds/sound_makers.hpp"
#include "game/assets/sounds/synth.hpp"

namespace game::sounds::make {
namespace {

using namespace synth;

// A plain note: a sine with a touch of its octave under an envelope.
Buffer note(double hz, double seconds, double attack, double decay) {
  Buffer b(static_cast<std::size_t>(frames(seconds)));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds_of(static_cast<int>(i));
    // The three partials can add up to 1.4, so the makers normalize after mixing.
    b[i] = (sine(hz * t) + 0.3f * sine(2 * hz * t) + 0.1f * triangle(3 * hz * t)) * attack_decay(t, attack, decay);
  }
  // The envelope can still be high when a note ends: coin's first one is at about 86% after 0.08
  // s, and stopping there would click.
  fade(b, 0, 0.01);
  return b;
}

// A bell: inharmonic partials, the high ones dying first.
Buffer bell(double hz, double seconds) {
  // The three tables run in step, one entry per partial, and the loop's 5 has to match their
  // length. No fade is applied here: after 0.35 s the first partial is still at about half, so the
  // makers that use a bell fade the finished clip.
  const double ratios[] = {1.0, 2.0, 2.76, 5.40, 8.93};
  const double decays[] = {0.5, 0.3, 0.25, 0.12, 0.08};
  const float amps[] = {1.0f, 0.6f, 0.5f, 0.3f, 0.2f};
  Buffer b(static_cast<std::size_t>(frames(seconds)), 0.0f);
  for (int p = 0; p < 5; ++p)
    for (std::size_t i = 0; i < b.size(); ++i) {
      const double t = seconds_of(static_cast<int>(i));
      b[i] += amps[p] * sine(hz * ratios[p] * t) * attack_decay(t, 0.001, decays[p]);
    }
  return b;
}

Buffer tick(double hz, Rng& r) {
  Buffer b = note(hz, 0.05, 0.0005, 0.004);
  // The noise is at full level from its first sample, while the note takes 0.5 ms to rise, so it
  // supplies the sharp edge of the tick.
  Buffer n = burst(0.002, r, 0.02);
  filter(n, Biquad::highpass(3000));
  mix_into(b, n, 0, 0.5f);
  return b;
}

}  // namespace

AudioClipPtr click() {
  Rng r(301);
  Buffer b = tick(2400, r);
  normalize(b, 0.6f);
  return make_clip("click", std::move(b));
}

AudioClipPtr wrong_click() {
  // Two low buzzes falling a tone: a refused purchase, unlike any confirmation.
  Buffer b(static_cast<std::size_t>(frames(0.34)), 0.0f);
  const double pitches[] = {220, 185};
  for (int k = 0; k < 2; ++k) {
    // Each buzz lasts 0.14 s and they start 0.17 s apart, which leaves a 30 ms gap. The envelope
    // is still at about 22% at the end, so the fade below closes it.
    Buffer n(static_cast<std::size_t>(frames(0.14)));
    for (std::size_t i = 0; i < n.size(); ++i) {
      const double t = seconds_of(static_cast<int>(i));
      n[i] = (0.6f * square(pitches[k] * t, 0.4) + 0.4f * sine(pitches[k] * t)) * attack_decay(t, 0.004, 0.09);
    }
    fade(n, 0.004, 0.02);
    mix_into(b, n, 0.17 * k);
  }
  // The square wave is not band-limited; the lowpass over the finished pair takes off its harsh
  // highs. It changes the level, so normalize follows.
  filter(b, Biquad::lowpass(1800));
  normalize(b, 0.6f);
  return make_clip("wrong_click", std::move(b));
}

AudioClipPtr camera_click() {
  Rng r(302);
  Buffer b = tick(2000, r);
  // Both ticks draw from the same Rng, so the second gets different noise. It ends at 0.12 s, and
  // the resize pads the clip with silence to 0.2 s.
  mix_into(b, tick(1400, r), 0.07, 0.8f);
  b.resize(static_cast<std::size_t>(frames(0.2)), 0.0f);
  normalize(b, 0.7f);
  return make_clip("camera_click", std::move(b));
}

AudioClipPtr cash_register() {
  Rng r(303);
  Buffer b = burst(0.04, r, 0.2);
  filter(b, Biquad::lowpass(800));
  mix_into(b, sweep(
                  0.2, [](double t) { return 120 - 60 * std::min(1.0, t / 0.05); },
                  [](double t) { return attack_decay(t, 0.001, 0.05); }));
  // The rattles start at 50, 65, 80, 95 and 110 ms, between the thump and the first bell at 140
  // ms.
  for (int k = 0; k < 5; ++k) {
    Buffer rattle = burst(0.002, r, 0.015);
    filter(rattle, Biquad::bandpass(2500, 3));
    mix_into(b, rattle, 0.05 + 0.015 * k, 0.4f);
  }
  // The buffer is only 0.2 s long up to here; the bells make it grow to 1.1 s (0.2 + 0.9). The
  // fade therefore has to wait until both are in.
  mix_into(b, bell(2093, 0.95), 0.14, 0.5f);
  mix_into(b, bell(2637, 0.9), 0.2, 0.45f);
  normalize(b, 0.85f);
  fade(b, 0, 0.1);
  return make_clip("cash_register", std::move(b));
}

AudioClipPtr coin() {
  // A decay of 0.5 s barely shows in 0.08 s, so this note sounds held; the second starts just
  // where it ends and dies away.
  Buffer b = note(988, 0.08, 0.002, 0.5);
  mix_into(b, note(1319, 0.37, 0.002, 0.12), 0.08);
  normalize(b, 0.7f);
  return make_clip("coin", std::move(b));
}

AudioClipPtr points() {
  Buffer b = sweep(
      0.3, [](double t) { return 600 + 800 * std::min(1.0, t / 0.2); },
      [](double t) { return attack_decay(t, 0.01, 0.09); });
  normalize(b, 0.6f);
  fade(b, 0, 0.03);
  return make_clip("points", std::move(b));
}

AudioClipPtr score_count() {
  Rng r(304);
  Buffer b = silence(1.6);
  // There are 23 steps between 24 ticks, so k = 0 gives 1000 Hz and k = 23 exactly 2000 Hz. The
  // last tick starts at 1.15 s, 0.1 s before the bells.
  for (int k = 0; k < 24; ++k) mix_into(b, tick(1000 + 1000 * k / 23.0, r), 0.05 * k, 0.6f);
  mix_into(b, bell(1568, 0.35), 1.25, 0.5f);
  mix_into(b, bell(2093, 0.35), 1.25, 0.4f);
  b.resize(static_cast<std::size_t>(frames(1.6)));
  normalize(b, 0.7f);
  fade(b, 0, 0.05);
  return make_clip("score_count", std::move(b));
}

AudioClipPtr countdown_beep() {
  Buffer b(static_cast<std::size_t>(frames(0.3)));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds_of(static_cast<int>(i));
    // The envelope's stages add up to 0.285 s, inside the 0.3 s buffer, so the beep ends in
    // silence and needs no fade.
    b[i] = (sine(880 * t) + 0.2f * sine(1760 * t)) * adsr(t, 0.005, 0.05, 0.7f, 0.15, 0.08);
  }
  normalize(b, 0.7f);
  return make_clip("countdown_beep", std::move(b));
}

AudioClipPtr countdown_go() {
  Buffer b(static_cast<std::size_t>(frames(0.8)));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds_of(static_cast<int>(i));
    // These are the beep's two pitches with the upper one now the louder. The stages add up to
    // 0.755 s of the 0.8 s; a longer hold needs a longer buffer.
    b[i] = (sine(1760 * t) + 0.4f * sine(880 * t)) * adsr(t, 0.005, 0.05, 0.8f, 0.5, 0.2);
  }
  normalize(b, 0.75f);
  return make_clip("countdown_go", std::move(b));
}

AudioClipPtr gate_passed() {
  Buffer b = note(1047, 0.1, 0.003, 0.06);
  mix_into(b, note(1568, 0.25, 0.003, 0.1), 0.1);
  normalize(b, 0.7f);
  return make_clip("gate_passed", std::move(b));
}

AudioClipPtr gate_last() {
  Buffer b = silence(0.7);
  const double notes[] = {1047, 1319, 1568};
  for (int k = 0; k < 3; ++k) mix_into(b, note(notes[k], 0.1, 0.003, 0.06), 0.1 * k);
  // The three short notes fill 0 to 0.3 s back to back; this one, an octave above the first, takes
  // the remaining 0.4 s.
  mix_into(b, note(2093, 0.4, 0.003, 0.2), 0.3);
  b.resize(static_cast<std::size_t>(frames(0.7)));
  normalize(b, 0.75f);
  return make_clip("gate_last", std::move(b));
}

}  // namespace game::sounds::make
