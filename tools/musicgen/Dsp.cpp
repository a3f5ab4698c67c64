/*
 * Supplies the sample-by-sample building blocks for synthesis, plus whole-signal mixing, reverb
 * and echo. Oscillators, noise and filters carry their state from one call to the next, so each
 * instance serves one continuous stream and must be called once per sample, in order. The room
 * effects build fresh delay lines per call and return as many samples as they receive, so a tail
 * survives only where the input has silence at its end.
 */
#include "tools/musicgen/Dsp.h"

#include <array>
#include <cmath>

namespace musicgen {

double midiToHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

std::int64_t secondsToSample(double seconds) {
  return std::llround(seconds * kSampleRate);
}

void mixInto(Signal& target, std::int64_t at, const Signal& source, float gain) {
  const auto size = static_cast<std::int64_t>(target.size());
  const auto count = static_cast<std::int64_t>(source.size());
  // Clipping both ends up front keeps the loop free of bounds checks. With at = -3 the first
  // source sample used is 3, landing on target 0; a source wholly outside gives end <= begin and
  // adds nothing.
  const std::int64_t begin = at < 0 ? -at : 0;
  const std::int64_t end = at + count > size ? size - at : count;
  for (std::int64_t i = begin; i < end; ++i)
    target[static_cast<std::size_t>(at + i)] += gain * source[static_cast<std::size_t>(i)];
}

float Noise::next() {
  state_ = state_ * 1664525u + 1013904223u;
  // The top 24 bits span 0 to 16777215, so the result runs from -1 to just under 1, and a float
  // holds each value exactly.
  return static_cast<float>(static_cast<double>(state_ >> 8) / 8388608.0 - 1.0);
}

namespace {

// Residual that removes the step discontinuity of a naive sawtooth at phase wrap.
double polyBlep(double phase, double step) {
  if (phase < step) {
    // The residual runs from -1 at the wrap to 0 one step later, and from 0 up to 1 on the way in.
    // Subtracted from the ramp, it brings both sides of the jump to 0.
    const double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    const double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double advance(double& phase, double hz) {
  const double step = hz / kSampleRate;
  phase += step;
  // One subtraction is enough only while hz stays below the sample rate.
  if (phase >= 1.0) phase -= 1.0;
  return step;
}

}  // namespace

float Saw::next(double hz) {
  const double step = advance(phase_, hz);
  return static_cast<float>(2.0 * phase_ - 1.0 - polyBlep(phase_, step));
}

float Sine::next(double hz) {
  advance(phase_, hz);
  return static_cast<float>(std::sin(kTwoPi * phase_));
}

float Square::next(double hz) {
  advance(phase_, hz);
  return phase_ < 0.5 ? 1.0f : -1.0f;
}

void Svf::tune(double cutoffHz, double q) {
  // The tangent grows without bound towards half the sample rate, so the cutoff stops at 19845 Hz.
  // Only coefficients change here; the integrator states survive a retune, which keeps the output
  // continuous.
  const double g = std::tan(kPi * std::fmin(cutoffHz, 0.45 * kSampleRate) / kSampleRate);
  k_ = 1.0 / q;
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

Svf::Out Svf::process(float x) {
  const double v3 = x - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k_ * v1 - v2)};
}

OnePoleLowPass::OnePoleLowPass(double cutoffHz)
    : a_(1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate)) {}

float OnePoleLowPass::process(float x) {
  y_ += a_ * (x - y_);
  return static_cast<float>(y_);
}

namespace {

class Comb {
public:
  explicit Comb(std::size_t length) : line_(length, 0.0f) {}
  float process(float x, float feedback, float damping) {
    // The slot about to be overwritten holds the oldest sample, so reading first gives a delay of
    // exactly the line's length.
    const float out = line_[pos_];
    filtered_ = out * (1.0f - damping) + filtered_ * damping;
    line_[pos_] = x + filtered_ * feedback;
    pos_ = pos_ + 1 == line_.size() ? 0 : pos_ + 1;
    return out;
  }

private:
  std::vector<float> line_;
  std::size_t pos_ = 0;
  float filtered_ = 0.0f;
};

class Allpass {
public:
  explicit Allpass(std::size_t length) : line_(length, 0.0f) {}
  float process(float x) {
    const float delayed = line_[pos_];
    line_[pos_] = x + delayed * 0.5f;
    pos_ = pos_ + 1 == line_.size() ? 0 : pos_ + 1;
    return delayed - x;
  }

private:
  std::vector<float> line_;
  std::size_t pos_ = 0;
};

}  // namespace

Signal reverb(const Signal& input, double roomFeedback, double damping) {
  constexpr std::array<std::size_t, 8> combLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  constexpr std::array<std::size_t, 4> allpassLengths{556, 441, 341, 225};
  std::vector<Comb> combs;
  for (std::size_t length : combLengths) combs.emplace_back(length);
  std::vector<Allpass> allpasses;
  for (std::size_t length : allpassLengths) allpasses.emplace_back(length);
  const auto feedback = static_cast<float>(roomFeedback);
  const auto damp = static_cast<float>(damping);
  Signal wet(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    const float x = input[i] * 0.125f;
    float sum = 0.0f;
    for (Comb& comb : combs) sum += comb.process(x, feedback, damp);
    for (Allpass& allpass : allpasses) sum = allpass.process(sum);
    wet[i] = sum;
  }
  return wet;
}

Signal echo(const Signal& input, double delaySeconds, double feedback, double loopCutoffHz) {
  const auto delay = static_cast<std::size_t>(secondsToSample(delaySeconds));
  std::vector<float> line(delay, 0.0f);
  OnePoleLowPass loopFilter(loopCutoffHz);
  const auto gain = static_cast<float>(feedback);
  Signal wet(input.size());
  std::size_t pos = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const float delayed = line[pos];
    // The first repeat leaves unfiltered at full level; each later one has passed the filter and
    // gain once more. The delay must round to at least one sample.
    line[pos] = input[i] + gain * loopFilter.process(delayed);
    pos = pos + 1 == delay ? 0 : pos + 1;
    wet[i] = delayed;
  }
  return wet;
}

}  // namespace musicgen
