#pragma once
// What the seed programs share: their one argument, the corpus folder, and one file per seed in it.

#include "engine/DdsFixture.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kSeedUsageStatus = 2;

// The corpus folder; empty, after a usage line, when the program is not given exactly one.
inline std::optional<std::string> seedFolder(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return std::nullopt;
  }
  return argv[1];
}

// Writes folder/file.
inline void writeSeed(const std::string& folder, const std::string& file, const std::vector<std::uint8_t>& bytes) {
  writeFixtureFile(folder + "/" + file, bytes);
}

inline void writeSeed(const std::string& folder, const std::string& file, std::string_view text) {
  writeSeed(folder, file, std::vector<std::uint8_t>(text.begin(), text.end()));
}
