#pragma once
// Test helpers around the music track: its path, an independent libmpg123 decode and the
// start of a drum hit.

#include <cstdint>
#include <string>
#include <vector>

std::string musicTrackPath();
// A path in the test temporary folder that no other test process uses.
std::string privateTempPath(const std::string& name);
std::vector<std::uint8_t> readBytes(const std::string& path);

struct ReferenceDecode {
  std::vector<std::int16_t> samples;  // interleaved
  long rate = 0;
  int channels = 0;
};

// Decodes the whole file with libmpg123 reading it itself, gapless handling on or off.
ReferenceDecode decodeWithMpg123(const std::string& path, bool gapless);

struct Onset {
  double seconds;  // where the largest rise in level within the search window begins
  double rise;     // level in the 5 ms after it over the level in the 10 ms before it
};

// Searches mono samples within 25 ms either side of `seconds`.
Onset findOnset(const std::vector<std::int16_t>& samples, long rate, double seconds);
