#pragma once
// Writes PNG files with libpng for tests and fuzz seeds.

#include <cstdint>
#include <string>
#include <vector>

struct PngFixture {
  std::uint32_t width = 1;
  std::uint32_t height = 1;
  int colourType = 6;  // PNG colour type: 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
  int bitDepth = 8;
  bool interlaced = false;
  // Samples row by row in the file's channel order (one index per pixel for palettes).
  std::vector<std::uint16_t> samples;
  std::vector<std::uint8_t> paletteRgb;    // 3 bytes per entry
  std::vector<std::uint8_t> paletteAlpha;  // tRNS for palettes
  std::vector<std::uint16_t> transparent;  // tRNS colour for grey (1 value) or RGB (3 values)
  int srgbIntent = -1;                     // an sRGB chunk when 0-3

  std::vector<std::uint8_t> bytes() const;
};

// Channels per pixel of a PNG colour type.
int pngChannels(int colourType);

// A fixture of every pixel different, with sample values spread over the bit depth.
PngFixture patternPng(int colourType, int bitDepth, std::uint32_t width, std::uint32_t height);
