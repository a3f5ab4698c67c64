// Writes the MP3 seed corpus: pieces of the production's track, cut at frame and non-frame
// boundaries, with and without their first frames.

#include "tests/fuzz/SeedCorpus.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const std::optional<std::string> folder = seedFolder(argc, argv);
  if (!folder) return kSeedUsageStatus;
  std::ifstream file("data/music/drevanTide.mp3", std::ios::binary);
  const std::vector<std::uint8_t> track((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (track.size() < 200000) {
    std::fprintf(stderr, "%s: data/music/drevanTide.mp3 is missing; build the data first\n", argv[0]);
    return 1;
  }
  const struct {
    const char* name;
    std::size_t start;
    std::size_t bytes;
  } seeds[] = {
      {"start", 0, 6000}, {"start-cut", 0, 2611}, {"middle", 100000, 8000}, {"late-frames", 150001, 3000},
  };
  for (const auto& seed : seeds) {
    const auto first = track.begin() + static_cast<std::ptrdiff_t>(seed.start);
    writeSeed(*folder, std::string(seed.name) + ".mp3",
              std::vector<std::uint8_t>(first, first + static_cast<std::ptrdiff_t>(seed.bytes)));
  }
  return 0;
}
