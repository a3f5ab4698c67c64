#pragma once
// The tempo grid and the chord under every beat. 175 beats per minute; bars of four beats
// start on beats divisible by four until the first break and two beats later after it.

#include <array>

namespace musicgen {

constexpr double kBeatSeconds = 60.0 / 175.0;
constexpr double kBeatZero = 0.041107;  // seconds of beat 0

double beatTime(double beat);
double beatAt(double seconds);

struct Chord {
  int bass;                    // root, in the sub-bass octave (MIDI note)
  std::array<int, 4> voicing;  // pad notes (MIDI)
  bool operator==(const Chord&) const = default;
};

const Chord& chordAt(double beat);
// Beat of the first bar line at or after `beat`.
double nextBarLine(double beat);

}  // namespace musicgen
