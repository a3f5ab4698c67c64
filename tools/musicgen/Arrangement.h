#pragma once
// The track: every part placed on the timeline, mixed through the room effects and
// normalised. Sample 0 is music time 0.

#include "tools/musicgen/Dsp.h"

namespace musicgen {

constexpr double kTrackSeconds = 184.0;

Signal renderTrack();

}  // namespace musicgen
