#include "tools/musicgen/Harmony.h"

#include "tools/musicgen/Cues.h"

#include <cmath>

namespace musicgen {

namespace {

// A minor: Am9, Fmaj7, Cmaj7, G6; and the dominant that leads back into the drop.
constexpr Chord kAm{33, {57, 60, 64, 71}};
constexpr Chord kF{29, {53, 57, 60, 64}};
constexpr Chord kC{36, {55, 60, 64, 71}};
constexpr Chord kG{31, {55, 59, 62, 64}};
constexpr Chord kE{28, {56, 59, 64, 68}};
constexpr Chord kProgression[4] = {kAm, kF, kC, kG};

// The break between the first part and the drop: two bars of F, two of G, then E.
constexpr double kBreakBeat = 92.0;
constexpr double kDropBeat = 126.0;

int progressionIndex(double beatsFromOrigin) {
  const auto block = static_cast<long>(std::floor(beatsFromOrigin / 8.0));
  return static_cast<int>(((block % 4) + 4) % 4);
}

}  // namespace

double beatTime(double beat) {
  return kBeatZero + beat * kBeatSeconds;
}

double beatAt(double seconds) {
  return (seconds - kBeatZero) / kBeatSeconds;
}

const Chord& chordAt(double beat) {
  if (beat < kBreakBeat) return kProgression[progressionIndex(beat)];
  if (beat < kBreakBeat + 8.0) return kF;
  if (beat < beatAt(cues::kTransitionEcho)) return kG;
  if (beat < kDropBeat) return kE;
  return kProgression[progressionIndex(beat - kDropBeat)];
}

double nextBarLine(double beat) {
  const double phase = beat < beatAt(cues::kTransitionEcho) ? 0.0 : 2.0;
  return phase + 4.0 * std::ceil((beat - phase) / 4.0 - 1e-9);
}

}  // namespace musicgen
