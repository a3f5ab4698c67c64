#pragma once
// Small signal-processing pieces the synthesiser is built from: oscillators, noise, a
// state-variable filter and the two room effects. Everything is deterministic.

#include <cstdint>
#include <vector>

namespace musicgen {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Signal = std::vector<float>;

double midiToHz(double note);
std::int64_t secondsToSample(double seconds);

// Adds source, scaled by gain, into target starting at target sample `at`; samples outside
// the target are dropped.
void mixInto(Signal& target, std::int64_t at, const Signal& source, float gain);

// White noise in [-1, 1) from a 32-bit linear congruential generator.
class Noise {
public:
  explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  float next();

private:
  std::uint32_t state_;
};

// Band-limited sawtooth (polyBLEP) in [-1, 1].
class Saw {
public:
  explicit Saw(double phase = 0.0) : phase_(phase) {}
  float next(double hz);

private:
  double phase_;
};

class Sine {
public:
  explicit Sine(double phase = 0.0) : phase_(phase) {}
  float next(double hz);

private:
  double phase_;
};

// Naive square wave; used only where its harshness is wanted (cymbal metal).
class Square {
public:
  float next(double hz);

private:
  double phase_ = 0.0;
};

// Topology-preserving state-variable filter (trapezoidal integration), stable when its
// cutoff is retuned while running.
class Svf {
public:
  struct Out {
    float low;
    float band;
    float high;
  };
  Svf(double cutoffHz, double q) { tune(cutoffHz, q); }
  void tune(double cutoffHz, double q);
  Out process(float x);

private:
  double k_ = 1.0;
  double a1_ = 0.0;
  double a2_ = 0.0;
  double a3_ = 0.0;
  double ic1_ = 0.0;
  double ic2_ = 0.0;
};

// Modulated filters are retuned every this many samples.
constexpr std::size_t kTuneInterval = 16;

class OnePoleLowPass {
public:
  explicit OnePoleLowPass(double cutoffHz);
  float process(float x);

private:
  double a_;
  double y_ = 0.0;
};

// A mono hall: eight damped feedback combs in parallel, then four allpasses in series.
// Returns the wet signal only.
Signal reverb(const Signal& input, double roomFeedback, double damping);

// A feedback echo with a darkening loop. Returns the wet signal only.
Signal echo(const Signal& input, double delaySeconds, double feedback, double loopCutoffHz);

}  // namespace musicgen
