// Writes the PNG seed corpus: every colour type and bit depth, interlaced, with tRNS and sRGB.

#include "engine/PngFixture.h"
#include "tests/fuzz/SeedCorpus.h"

#include <string>

int main(int argc, char** argv) {
  const std::optional<std::string> folder = seedFolder(argc, argv);
  if (!folder) return kSeedUsageStatus;
  const struct {
    int colourType;
    int depths[5];
  } kinds[] = {{0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
  // Depth lists shorter than five are filled with zeros: type 2 gives 8, 16, 0, 0, 0, and the
  // zeros are skipped below.
  for (const auto& kind : kinds) {
    for (int depth : kind.depths) {
      if (depth == 0) continue;
      PngFixture png = patternPng(kind.colourType, depth, 5, 3);
      const std::string name = "type" + std::to_string(kind.colourType) + "-" + std::to_string(depth);
      writeSeed(*folder, name + ".png", png.bytes());
      // The plain file is already written, so the same fixture can take the extras for its second
      // file.
      png.interlaced = true;
      png.srgbIntent = 0;
      // Types 4 and 6 get no tRNS, as PNG forbids it where pixels carry their own alpha.
      if (kind.colourType == 3) png.paletteAlpha = {0, 128};
      if (kind.colourType == 0) png.transparent = {1};
      if (kind.colourType == 2) png.transparent = {1, 2, 3};
      writeSeed(*folder, name + "-interlaced-trns-srgb.png", png.bytes());
    }
  }
  return 0;
}
