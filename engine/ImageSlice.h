#pragma once
// A view of one 2D slice (one mip level of one array item, or one depth slice of one level of a
// volume) inside a decoded image's pixel block. Owns nothing.

#include <cstdint>

struct ImageSlice {
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  std::uint32_t format = 0;  // DXGI format number
  std::uint64_t rowPitch = 0;
  std::uint64_t sliceSize = 0;
  std::uint8_t* pixels = nullptr;
};
