#pragma once
// The voices of the track. Each renders one hit or note from its onset (sample 0 is the
// onset) into a fresh signal that the arrangement places on a bus.

#include "tools/musicgen/Dsp.h"

#include <cstdint>
#include <span>

namespace musicgen {

struct KickShape {
  double lowHz = 46.0;     // where the pitch settles
  double sweepHz = 120.0;  // extra pitch at the onset, falling quickly
  double decay = 0.14;     // amplitude time constant, seconds
};

Signal kick(const KickShape& shape);
Signal snare(std::uint32_t seed);
Signal clap(std::uint32_t seed);
Signal hat(double decay, std::uint32_t seed);
Signal cymbal(double decay, std::uint32_t seed);
Signal tom(double hz);
// A noise sweep rising in pitch and level over `seconds`, ending at full level.
Signal riser(double seconds, std::uint32_t seed);
// A dark low noise swell falling away after the onset; the body of an impact.
Signal boom(std::uint32_t seed);

// Sustained chord of detuned saws through a low-pass; attack and release are linear.
Signal padChord(std::span<const int> notes, double seconds, double attack, double release,
                double cutoffHz, std::uint32_t seed);
// Sub sine plus a detuned saw pair an octave up, lightly driven.
Signal bassNote(int note, double seconds, double drive);
Signal pluck(int note);
Signal leadNote(int note, double seconds);
// A short bright chord hit.
Signal stab(std::span<const int> notes);

}  // namespace musicgen
