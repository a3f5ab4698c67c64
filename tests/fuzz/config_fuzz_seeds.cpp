// Writes the config.ini seed corpus: the documented layouts and their usual mistakes.

#include "tests/fuzz/SeedCorpus.h"

int main(int argc, char** argv) {
  const std::optional<std::string> folder = seedFolder(argc, argv);
  if (!folder) return kSeedUsageStatus;
  // The overflow seed leaves the 32-bit int range at both ends; -2147483649 is one below the
  // minimum. The mistakes seed mixes wrong case, an equals sign and a flag of 2, and the suffix
  // seed ends on a word without its value.
  const struct {
    const char* name;
    const char* text;
  } seeds[] = {
      {"lines", "width 1280\nheight 720\nfullscreen 0\nvsync 1\n"},
      {"crlf-bom", "\xEF\xBB\xBFwidth 800\r\nheight 600\r\nfullscreen 0\r\n"},
      {"mistakes", "Width 800 width=640 fullscreen 2 vsync 1"},
      {"overflow", "height 99999999999 width -2147483649"},
      {"suffix", "width 1280x720 height\n720 vsync"},
      {"range", "width 0 height 1 width 16385 height 16384"},
  };
  for (const auto& seed : seeds) writeSeed(*folder, std::string(seed.name) + ".ini", seed.text);
  return 0;
}
