#pragma once
// Decodes BC1, BC2 and BC3 blocks to R8G8B8A8 pixels, for comparing compressed files with their
// sources in tests.

#include <cstdint>
#include <vector>

// format: DXGI 71, 74 or 77. Rows of width x height RGBA8 pixels.
std::vector<std::uint8_t> decodeBlocks(std::uint32_t format, const std::uint8_t* blocks,
                                       std::uint32_t width, std::uint32_t height);
