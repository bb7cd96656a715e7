// The crowd (cheers and the murmur of the stands) and the music: two loops and the fanfare that
// ends a level, played by a small sequencer of drums, bass, pads and a lead.
#include <cmath>

#include "game/assets/sounds/sound_makers.hpp"
#include "game/assets/sounds/synth.hpp"

namespace game::sounds::make {
namespace {

using namespace synth;

struct Vowel {
  float f1, f2;  // formants, Hz
};
constexpr Vowel kVowels[] = {{700, 1200}, {500, 1800}, {450, 800}, {350, 2300}};

// The two formant filters run side by side in one pass (as a ring: a first pass settles both),
// the second added at 0.6: the sum of two filtered copies, without the copies.
Buffer formants(const Buffer& src, const Vowel& v, bool ring) {
  Biquad first = Biquad::bandpass(v.f1, 4), second = Biquad::bandpass(v.f2, 6);
  if (ring)
    for (float s : src) {
      first.process(s);
      second.process(s);
    }
  Buffer out(src.size());
  for (std::size_t i = 0; i < src.size(); ++i) out[i] = first.process(src[i]) + second.process(src[i]) * 0.6f;
  return out;
}

// One voice shouting a vowel, its pitch rising and falling once.
Buffer shout(Rng& r, double seconds) {
  const Vowel v = kVowels[r.below(4)];
  const double f0 = r.range(180, 420);
  Buffer src(static_cast<std::size_t>(frames(seconds)));
  double p = 0;
  SinSteps lfo(0.5 / seconds / kRate);
  for (std::size_t i = 0; i < src.size(); ++i) {
    const double t = seconds_of(static_cast<int>(i));
    p += f0 * (1.0 + 0.25 * lfo.next()) / kRate;
    src[i] = saw(p) * adsr(t, 0.08, 0.2, 0.7f, std::max(0.0, seconds - 0.6), 0.3);
  }
  return formants(src, v, false);
}

Buffer cheering(std::uint64_t seed, int voices) {
  constexpr double kLength = 3.5;
  Rng r(seed);
  Buffer b = white_noise(kLength, seed + 1);
  Buffer high = b;
  filter(b, Biquad::bandpass(700, 0.8));
  filter(high, Biquad::bandpass(1800, 1.2));
  mix_into(b, high, 0, 0.6f);
  for (std::size_t i = 0; i < b.size(); ++i)
    b[i] *= 1.5f * adsr(seconds_of(static_cast<int>(i)), 0.25, 0.6, 0.7f, 1.6, 1.0);
  for (int k = 0; k < voices; ++k) {
    const double at = r.range(0, 0.6f);
    const double len = r.range(1.0f, 2.5f);
    mix_into(b, shout(r, len), at, r.range(0.3f, 0.8f));
  }
  for (int k = 0; k < 40; ++k) {
    Buffer clap = burst(0.004, r, 0.03);
    filter(clap, Biquad::bandpass(1500, 1));
    mix_into(b, clap, r.range(0.3f, 3.2f), r.range(0.2f, 0.6f));
  }
  b.resize(static_cast<std::size_t>(frames(kLength)));
  normalize(b, 0.85f);
  fade(b, 0.02, 0.3);
  return b;
}

// ---- the sequencer

enum class Quality { Major, Minor };

struct Chord {
  int root;  // MIDI note of the bar's root (around the third octave)
  Quality quality;
};

struct Song {
  double bpm;
  std::vector<Chord> bars;  // one chord a bar of four beats
  std::vector<int> lead;    // per eighth note: a MIDI note, or -1 to rest
  bool snare = true;
  float drive = 1.0f;
};

void kick(Buffer& b, double at) {
  mix_into_ring(b,
                sweep(
                    0.3, [](double t) { return 45 + 75 * std::exp(-t / 0.03); },
                    [](double t) { return attack_decay(t, 0.001, 0.12); }),
                at, 0.9f);
}

void snare(Buffer& b, double at, Rng& r) {
  Buffer n = burst(0.08, r, 0.3);
  filter(n, Biquad::bandpass(1800, 0.7));
  mix_into_ring(b, n, at, 0.7f);
  mix_into_ring(b,
                sweep(
                    0.1, [](double) { return 190.0; }, [](double t) { return attack_decay(t, 0.001, 0.05); }),
                at, 0.4f);
}

void hat(Buffer& b, double at, Rng& r, float gain) {
  Buffer n = burst(0.015, r, 0.08);
  filter(n, Biquad::highpass(7000));
  mix_into_ring(b, n, at, gain);
}

Buffer render(const Song& s, std::uint64_t seed) {
  Rng r(seed);
  const double beat = 60.0 / s.bpm;
  const double eighth = beat / 2;
  const double length = beat * 4 * static_cast<double>(s.bars.size());
  Buffer drums = silence(length), bass = silence(length), pads = silence(length), lead = silence(length);

  for (std::size_t bar = 0; bar < s.bars.size(); ++bar) {
    const double t0 = beat * 4 * static_cast<double>(bar);
    const Chord& c = s.bars[bar];
    const int third = c.quality == Quality::Major ? 4 : 3;
    for (int b = 0; b < 4; ++b) {
      if (b % 2 == 0) kick(drums, t0 + b * beat);
      if (b % 2 == 1 && s.snare) snare(drums, t0 + b * beat, r);
    }
    for (int e = 0; e < 8; ++e) hat(drums, t0 + e * eighth, r, e % 2 == 0 ? 0.25f : 0.15f);

    // Bass: the root on every eighth, the fifth on the last one of the bar.
    for (int e = 0; e < 8; ++e) {
      const double hz = midi_hz(c.root - 12 + (e == 7 ? 7 : 0));
      Buffer n(static_cast<std::size_t>(frames(eighth)));
      for (std::size_t i = 0; i < n.size(); ++i) {
        const double t = seconds_of(static_cast<int>(i));
        n[i] = square(hz * t, 0.4) * adsr(t, 0.004, 0.05, 0.6f, eighth * 0.6, eighth * 0.3);
      }
      mix_into_ring(bass, n, t0 + e * eighth);
    }

    // Pad: the triad, two slightly detuned saws a note, held for the bar.
    const double bar_len = beat * 4;
    Buffer pad(static_cast<std::size_t>(frames(bar_len)), 0.0f);
    const int intervals[] = {0, third, 7};
    double hz[3];
    for (int k = 0; k < 3; ++k) hz[k] = midi_hz(c.root + 12 + intervals[k]);
    for (std::size_t i = 0; i < pad.size(); ++i) {
      const double t = seconds_of(static_cast<int>(i));
      const float env = adsr(t, 0.08, 0.3, 0.6f, bar_len - 0.5, 0.12);  // one envelope for the chord
      float sum = pad[i];
      for (double f : hz) sum += (saw(f * 1.003 * t) + saw(f * 0.997 * t)) * env;
      pad[i] = sum;
    }
    mix_into_ring(pads, pad, t0);
  }

  for (std::size_t e = 0; e < s.lead.size(); ++e) {
    if (s.lead[e] < 0) continue;
    // A note lasts until the next note or rest.
    std::size_t len = 1;
    while (e + len < s.lead.size() && s.lead[e + len] == -2) ++len;
    const double dur = eighth * static_cast<double>(len);
    const double hz = midi_hz(s.lead[e]);
    Buffer n(static_cast<std::size_t>(frames(dur)));
    for (std::size_t i = 0; i < n.size(); ++i) {
      const double t = seconds_of(static_cast<int>(i));
      const double vib = t > 0.15 ? 0.004 * sin_cycles(5.5 * t) : 0.0;
      n[i] = (triangle(hz * (1 + vib) * t) + 0.25f * square(hz * t, 0.25)) *
             adsr(t, 0.01, 0.08, 0.7f, dur * 0.7, dur * 0.2);
    }
    mix_into_ring(lead, n, eighth * static_cast<double>(e));
  }

  filter_ring(bass, Biquad::lowpass(700));
  filter_ring(pads, Biquad::lowpass(1800));
  filter_ring(lead, Biquad::lowpass(5000));
  Buffer out = drums;
  mix_into(out, bass, 0, 0.45f);
  mix_into(out, pads, 0, 0.12f);
  mix_into(out, lead, 0, 0.35f);
  normalize(out, 0.8f);
  soft_clip(out, s.drive);
  normalize(out, 0.75f);
  return out;
}

// A lead line from the chords: chord tones in a fixed rhythm, varied by a seeded choice. -1 is a
// rest, -2 holds the note before.
std::vector<int> lead_line(const std::vector<Chord>& bars, std::uint64_t seed) {
  Rng r(seed);
  const int rhythm[2][8] = {{0, -2, 1, 2, -2, 1, 0, -1}, {2, 1, -2, 0, 1, -2, -2, -1}};
  std::vector<int> line;
  for (std::size_t bar = 0; bar < bars.size(); ++bar) {
    const Chord& c = bars[bar];
    const int tones[4] = {0, c.quality == Quality::Major ? 4 : 3, 7, 12};
    const int* pattern = rhythm[bar % 2];
    for (int e = 0; e < 8; ++e) {
      if (pattern[e] < 0) {
        line.push_back(pattern[e]);
        continue;
      }
      const int pick = (pattern[e] + r.below(2)) % 4;
      line.push_back(c.root + 24 + tones[pick]);
    }
  }
  return line;
}

}  // namespace

AudioClipPtr cheering_0() { return make_clip("cheering_0", cheering(401, 24)); }
AudioClipPtr cheering_1() { return make_clip("cheering_1", cheering(402, 30)); }
AudioClipPtr cheering_2() { return make_clip("cheering_2", cheering(403, 18)); }

AudioClipPtr crowd() {
  constexpr double kLength = 4.0;
  Rng r(411);
  Buffer b = white_noise(kLength, 412);
  Buffer high = b;
  filter_ring(b, Biquad::bandpass(500, 1));
  filter_ring(high, Biquad::bandpass(1500, 1.5));
  mix_into(b, high, 0, 0.5f);
  const double p1 = r.uniform(), p2 = r.uniform();
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds_of(static_cast<int>(i));
    b[i] *= static_cast<float>(0.6 + 0.15 * sin_cycles(0.75 * t + p1) + 0.1 * sin_cycles(2.5 * t + p2));
  }
  // Voices of the stands: each a whole number of cycles over the loop, fading in and out in turn.
  for (int k = 0; k < 10; ++k) {
    const double f0 = (600 + r.below(800)) / kLength;  // 150..350 Hz in quarter-hertz steps
    const double phase = r.uniform();
    Buffer v(b.size());
    SinSteps swell(1 / kLength / kRate, phase);
    for (std::size_t i = 0; i < v.size(); ++i) {
      const double t = seconds_of(static_cast<int>(i));
      const double s = std::max(0.0, swell.next()), s2 = s * s;
      const float env = static_cast<float>(s2 * s2);
      v[i] = saw(f0 * t) * env;
    }
    mix_into(b, formants(v, kVowels[r.below(4)], true), 0, 0.15f);
  }
  normalize(b, 0.5f);
  return make_clip("crowd", std::move(b));
}

AudioClipPtr music_level() {
  Song s;
  s.bpm = 120;
  s.bars = std::vector<Chord>{{57, Quality::Minor}, {53, Quality::Major}, {48, Quality::Major}, {55, Quality::Major},
                              {57, Quality::Minor}, {53, Quality::Major}, {55, Quality::Major}, {52, Quality::Major}};
  s.lead = lead_line(s.bars, 421);
  s.drive = 1.4f;
  return make_clip("music_level", render(s, 422));
}

AudioClipPtr music_menu() {
  Song s;
  s.bpm = 100;
  s.bars = std::vector<Chord>{{48, Quality::Major}, {57, Quality::Minor}, {53, Quality::Major}, {55, Quality::Major},
                              {48, Quality::Major}, {57, Quality::Minor}, {50, Quality::Minor}, {55, Quality::Major}};
  s.lead = lead_line(s.bars, 431);
  s.snare = false;
  return make_clip("music_menu", render(s, 432));
}

AudioClipPtr end_music() {
  constexpr double kLength = 5.0;
  Rng r(441);
  Buffer b = silence(kLength);
  // Timpani roll under a rising arpeggio, then the held chord.
  for (int k = 0; k < 8; ++k)
    mix_into(b,
             sweep(
                 0.4, [](double t) { return 70 + 30 * std::exp(-t / 0.05); },
                 [](double t) { return attack_decay(t, 0.002, 0.15); }),
             0.06 * k, 0.3f + 0.08f * k);
  const int arpeggio[] = {72, 76, 79, 84};
  auto brass = [](double hz, double seconds, double hold) {
    Buffer n(static_cast<std::size_t>(frames(seconds)));
    for (std::size_t i = 0; i < n.size(); ++i) {
      const double t = seconds_of(static_cast<int>(i));
      n[i] = (saw(hz * t) + 0.5f * saw(hz * 1.005 * t) + 0.3f * square(hz * 0.5 * t)) *
             adsr(t, 0.03, 0.1, 0.75f, hold, seconds - hold - 0.13);
    }
    filter(n, Biquad::lowpass(3000));
    return n;
  };
  for (int k = 0; k < 4; ++k) mix_into(b, brass(midi_hz(arpeggio[k]), 0.2, 0.05), 0.5 + 0.18 * k, 0.5f);
  for (int note : arpeggio) mix_into(b, brass(midi_hz(note), 3.6, 2.4), 1.25, 0.35f);
  Buffer cymbal = burst(0.8, r, 3.0);
  filter(cymbal, Biquad::highpass(5000));
  mix_into(b, cymbal, 1.25, 0.25f);
  b.resize(static_cast<std::size_t>(frames(kLength)));
  normalize(b, 0.8f);
  fade(b, 0, 0.3);
  return make_clip("end_music", std::move(b));
}

}  // namespace game::sounds::make
