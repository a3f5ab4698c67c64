#pragma once
// For tools and tests that show a chosen moment of the track: pins what
// BASS_ChannelGetPosition reports, whatever is playing.

#include "platform/Bass.h"

// Pins the position of `channel` at `seconds` (clamped to the track); channel 0 pins every
// channel, present and future. A channel's own pin wins over the one for all.
void bassTestPinPosition(HCHANNEL channel, double seconds);
// Lets the position run again; channel 0 removes the pin for all channels.
void bassTestUnpinPosition(HCHANNEL channel);
