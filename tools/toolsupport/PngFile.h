#pragma once
// 8-bit RGBA images and their PNG files (colour type 6, no colour-space chunks).

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes, rows top to bottom, straight alpha

  RgbaImage() = default;
  RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
  uint8_t* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Encodes an RGBA PNG in memory.
std::vector<uint8_t> encodePng(const RgbaImage& image);

// Reads a PNG file of any kind, converted to 8-bit RGBA. Returns false (and leaves the image
// empty) when the file is missing or not a readable PNG.
bool readPngAsRgba(const std::string& path, RgbaImage& image);

}  // namespace datagen
