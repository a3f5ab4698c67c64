#pragma once
// Small texture files for the texture cache tests: DDS files with the DX10 header and 8-bit
// RGBA PNG files.

#include <cstdint>
#include <vector>

// dxgiFormat, size, mip count and one or six faces (a cube); pixels holds every face's mip
// chain, face by face.
std::vector<std::uint8_t> ddsFile(std::uint32_t dxgiFormat, std::uint32_t width, std::uint32_t height,
                                  std::uint32_t mipLevels, bool cube, const std::vector<std::uint8_t>& pixels);

// RGBA rows; with an sRGB chunk when srgb is set.
std::vector<std::uint8_t> pngFile(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgba,
                                  bool srgb = false);
