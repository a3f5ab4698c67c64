/*
 * Renders single drum, effect and pitched sounds, each complete from time zero in a fresh mono
 * buffer. The common path is to allocate the full length, run oscillators or noise through a
 * filter and an envelope sample by sample, then fade the end. Oscillators, filters and noise
 * generators are locals of each call, so sounds don't influence one another and equal arguments
 * give equal samples. Moving filters are retuned at sample 0 and then at a fixed interval, which
 * spares a tangent per sample.
 */
#include "tools/musicgen/Instruments.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace musicgen {

namespace {

Signal silence(double seconds) {
  return Signal(static_cast<std::size_t>(secondsToSample(seconds)), 0.0f);
}

double timeOf(std::size_t i) {
  return static_cast<double>(i) / kSampleRate;
}

// A linear ramp over the first few samples so that an onset is sharp but not a bare step.
float onsetRamp(std::size_t i) {
  // Counting from i + 1 makes the first sample 1/12 rather than 0, and full level is reached at
  // the twelfth, about 0.27 ms in.
  constexpr std::size_t kRampSamples = 12;
  return i < kRampSamples ? static_cast<float>(i + 1) / kRampSamples : 1.0f;
}

// Fades the last 10 ms out, so that a sound cut at its length ends without a click.
Signal faded(Signal out) {
  // That is 441 samples, or the whole sound if it is shorter. The very last sample is multiplied
  // by 0.
  const std::size_t length = std::min<std::size_t>(out.size(), kSampleRate / 100);
  for (std::size_t i = 0; i < length; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(length);
  return out;
}

// Attack, sustain at 1, release after `seconds`.
float gateEnvelope(double t, double seconds, double attack, double release) {
  // The release multiplies the attack level instead of replacing it, so a note shorter than its
  // attack doesn't jump to full level when it ends. Zero is reached at seconds + release, the
  // length the gated instruments allocate.
  double level = attack > 0.0 ? std::fmin(1.0, t / attack) : 1.0;
  if (t > seconds) level *= std::fmax(0.0, 1.0 - (t - seconds) / release);
  return static_cast<float>(level);
}

// The six inharmonic square partials of an analogue cymbal.
float metal(Square (&partials)[6], double scale) {
  constexpr double kRatios[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  float sum = 0.0f;
  // The caller owns the oscillators because their phases must carry over between samples. Dividing
  // by six keeps the sum within -1 to 1.
  for (int p = 0; p < 6; ++p) sum += partials[p].next(kRatios[p] * scale);
  return sum / 6.0f;
}

}  // namespace

Signal kick(const KickShape& shape) {
  Signal out = silence(shape.decay * 6.0);
  double phase = 0.25;  // start on the crest for a firm attack
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double hz = shape.lowHz + shape.sweepHz * std::exp(-t / 0.03) + 300.0 * std::exp(-t / 0.002);
    // Summing the frequency step by step keeps the wave continuous while the pitch falls; sin(2 pi
    // hz t) with a changing hz would bend the pitch wrongly.
    phase += hz / kSampleRate;
    const double body = std::sin(kTwoPi * phase) * std::exp(-t / shape.decay);
    // Dividing by tanh(1.8) keeps a full-scale body at 1 while lifting quieter parts: 0.5 becomes
    // about 0.76.
    out[i] = onsetRamp(i) * static_cast<float>(std::tanh(1.8 * body) / std::tanh(1.8));
  }
  return faded(std::move(out));
}

Signal snare(std::uint32_t seed) {
  Signal out = silence(0.5);
  Noise noise(seed);
  Svf tone(3200.0, 0.6);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    phase += (185.0 + 90.0 * std::exp(-t / 0.012)) / kSampleRate;
    const double body = std::sin(kTwoPi * phase) * std::exp(-t / 0.055);
    const auto filtered = tone.process(noise.next());
    // The rattle outlasts the pitched body, 0.13 s against 0.055 s, so the tail is mainly noise.
    const double rattle = (filtered.band + 0.5 * filtered.high) * std::exp(-t / 0.13);
    out[i] = onsetRamp(i) * static_cast<float>(0.55 * body + 0.9 * rattle);
  }
  return faded(std::move(out));
}

Signal clap(std::uint32_t seed) {
  Signal out = silence(0.45);
  Noise noise(seed);
  Svf band(1400.0, 0.9);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // Three quick bursts, then the room tail.
    const double burst = std::fmod(t, 0.011);
    // Each burst falls to about 0.03 before the next restarts at 1. The tail also restarts at 1,
    // at 33 ms, while noise and filter run on without a reset.
    const double envelope = t < 0.033 ? std::exp(-burst / 0.003) : std::exp(-(t - 0.033) / 0.11);
    out[i] = onsetRamp(i) * static_cast<float>(1.6 * band.process(noise.next()).band * envelope);
  }
  return faded(std::move(out));
}

Signal hat(double decay, std::uint32_t seed) {
  Signal out = silence(decay * 6.0);
  Noise noise(seed);
  Square partials[6];
  Svf high(7500.0, 0.8);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // The squares' fundamentals lie between about 349 and 1360 Hz, well under the high-pass, so it
    // is chiefly their upper harmonics that are heard.
    const float source = 0.6f * noise.next() + 0.5f * metal(partials, 1.7);
    out[i] = onsetRamp(i) * static_cast<float>(high.process(source).high * std::exp(-t / decay));
  }
  return faded(std::move(out));
}

Signal cymbal(double decay, std::uint32_t seed) {
  Signal out = silence(decay * 4.0);
  Noise noise(seed);
  Square partials[6];
  Svf shape(6500.0, 0.5);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const float source = 0.7f * noise.next() + 0.6f * metal(partials, 1.3);
    const auto filtered = shape.process(source);
    // The weights add up to 1 at the onset: a short strike over a long wash.
    const double envelope = 0.35 * std::exp(-t / 0.05) + 0.65 * std::exp(-t / decay);
    out[i] = onsetRamp(i) * static_cast<float>((filtered.high + 0.4 * filtered.band) * envelope);
  }
  return faded(std::move(out));
}

Signal tom(double hz) {
  Signal out = silence(0.6);
  double phase = 0.25;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    phase += hz * (1.0 + 0.6 * std::exp(-t / 0.05)) / kSampleRate;
    out[i] = onsetRamp(i) * static_cast<float>(std::sin(kTwoPi * phase) * std::exp(-t / 0.16));
  }
  return faded(std::move(out));
}

Signal riser(double seconds, std::uint32_t seed) {
  Signal out = silence(seconds);
  Noise noise(seed);
  Svf band(250.0, 2.5);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double x = timeOf(i) / seconds;
    // An exponential sweep covers equal musical intervals in equal times: halfway through, the
    // cutoff is about 1323 Hz, not 3625.
    if (i % kTuneInterval == 0) band.tune(250.0 * std::pow(7000.0 / 250.0, x), 2.5);
    out[i] = static_cast<float>(0.6 * band.process(noise.next()).band * x * x);
  }
  // No fade here: the level grows with x squared, so the sound stops at its loudest point.
  return out;
}

Signal boom(std::uint32_t seed) {
  Signal out = silence(1.6);
  Noise noise(seed);
  Svf low(1350.0, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    if (i % kTuneInterval == 0) low.tune(150.0 + 1200.0 * std::exp(-t / 0.15), 0.7);
    out[i] = onsetRamp(i) * static_cast<float>(1.5 * low.process(noise.next()).low * std::exp(-t / 0.4));
  }
  return faded(std::move(out));
}

Signal padChord(std::span<const int> notes, double seconds, double attack, double release,
                double cutoffHz, std::uint32_t seed) {
  Signal out = silence(seconds + release);
  constexpr double kDetune[3] = {-0.09, 0.0, 0.08};  // semitones
  Noise phases(seed);
  for (int note : notes) {
    // Maps noise from [-1, 1) to a phase in [0, 1). Scattered starts keep the detuned saws from
    // lining up at the onset. Each note draws four values in a fixed order, so reordering the
    // draws changes the sound for a given seed.
    Saw saws[3] = {Saw(0.5 + 0.5 * phases.next()), Saw(0.5 + 0.5 * phases.next()), Saw(0.5 + 0.5 * phases.next())};
    double hz[3];
    for (int s = 0; s < 3; ++s) hz[s] = midiToHz(note + kDetune[s]);
    Svf filter(cutoffHz, 0.8);
    const double lfoPhase = phases.next();
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = timeOf(i);
      const float raw = (saws[0].next(hz[0]) + saws[1].next(hz[1]) + saws[2].next(hz[2])) / 3.0f;
      if (i % kTuneInterval == 0) filter.tune(cutoffHz * (1.0 + 0.25 * std::sin(kTwoPi * (0.23 * t + lfoPhase))), 0.8);
      // Dividing by the note count keeps the level steady whatever the chord size; an empty chord
      // never gets here and stays silent.
      out[i] += gateEnvelope(t, seconds, attack, release) * filter.process(raw).low /
                static_cast<float>(notes.size());
    }
  }
  return faded(std::move(out));
}

Signal bassNote(int note, double seconds, double drive) {
  constexpr double kRelease = 0.04;
  Signal out = silence(seconds + kRelease);
  Sine sub;
  Saw upper[2] = {Saw(0.0), Saw(0.37)};
  Svf filter(1600.0, 1.1);
  const double root = midiToHz(note);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // The two saws sit an octave above the root, about 6 cents either side, and beat slowly: for
    // note 33 (55 Hz) roughly 0.77 times a second. The sub stays out of the filter, so the low end
    // holds while the cutoff moves.
    const double reese = 0.5 * (upper[0].next(2.0 * root * 1.0035) + upper[1].next(2.0 * root / 1.0035));
    if (i % kTuneInterval == 0) {
      // Squared below, the sine stays positive and peaks 1.4 times a second.
      const double wobble = std::sin(kTwoPi * 0.7 * t);
      filter.tune(380.0 + 320.0 * wobble * wobble + 900.0 * std::exp(-t / 0.06), 1.1);
    }
    const double mid = filter.process(static_cast<float>(reese)).low;
    const double mixed = 0.62 * sub.next(root) + 0.45 * mid;
    out[i] = gateEnvelope(t, seconds, 0.004, kRelease) *
             static_cast<float>(std::tanh(drive * mixed) / std::tanh(drive));
  }
  return faded(std::move(out));
}

Signal pluck(int note) {
  Signal out = silence(1.3);
  Saw saw;
  Sine bell;
  Svf filter(5500.0, 1.2);
  const double hz = midiToHz(note);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // The filter closes much faster than the level decays, so the note turns dull before it turns
    // quiet.
    if (i % kTuneInterval == 0) filter.tune(300.0 + 5200.0 * std::exp(-t / 0.07), 1.2);
    const double body = filter.process(saw.next(hz)).low * std::exp(-t / 0.38);
    const double shimmer = 0.3 * bell.next(2.0 * hz) * std::exp(-t / 0.22);
    out[i] = onsetRamp(i) * static_cast<float>(body + shimmer);
  }
  return faded(std::move(out));
}

Signal leadNote(int note, double seconds) {
  constexpr double kRelease = 0.3;
  Signal out = silence(seconds + kRelease);
  Saw saws[2] = {Saw(0.0), Saw(0.41)};
  Sine sub;
  Svf filter(4000.0, 1.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // Depth is in semitones. Vibrato starts from zero at 0.25 s, so the pitch doesn't jump, and
    // reaches full depth a third of a second later.
    const double vibrato = t > 0.25 ? 0.14 * std::sin(kTwoPi * 5.4 * (t - 0.25)) * std::fmin(1.0, (t - 0.25) * 3.0) : 0.0;
    const double hz = midiToHz(note + vibrato);
    const double raw = 0.5 * (saws[0].next(hz * 1.0035) + saws[1].next(hz / 1.0035)) + 0.35 * sub.next(hz * 0.5);
    if (i % kTuneInterval == 0) filter.tune(1400.0 + 2600.0 * std::exp(-t / 0.3), 1.0);
    out[i] = gateEnvelope(t, seconds, 0.008, kRelease) * filter.process(static_cast<float>(raw)).low;
  }
  return faded(std::move(out));
}

Signal stab(std::span<const int> notes) {
  Signal out = silence(0.7);
  for (int note : notes) {
    // A new oscillator and filter per note, since each note makes its own pass over the whole
    // buffer.
    Saw saw;
    Svf filter(5700.0, 1.0);
    const double hz = midiToHz(note + 12);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = timeOf(i);
      if (i % kTuneInterval == 0) filter.tune(700.0 + 5000.0 * std::exp(-t / 0.09), 1.0);
      out[i] += onsetRamp(i) * static_cast<float>(filter.process(saw.next(hz)).low *
                                                   std::exp(-t / 0.2) / static_cast<double>(notes.size()));
    }
  }
  return faded(std::move(out));
}

}  // namespace musicgen
