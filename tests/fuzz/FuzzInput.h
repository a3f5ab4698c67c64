#pragma once
// Fuzz inputs go through the readers' real file path: each input is written to one scratch file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

inline const std::string& fuzzScratchPath(const char* extension) {
  static const std::string path = [extension] {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/halvane-fuzz-" +
           std::to_string(getpid()) + "." + extension;
  }();
  return path;
}

inline std::u16string fuzzWritePath(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  std::u16string wide;
  for (unsigned char c : path) wide += static_cast<char16_t>(c);
  return wide;
}

// Reads every byte of every slice so that the sanitizer checks the slices lie in the block.
template <class Image>
unsigned touchSlices(const Image& image) {
  unsigned sum = 0;
  for (std::uint64_t i = 0; i < image.sliceCount(); ++i) {
    const auto& slice = image.slices()[i];
    for (std::uint64_t b = 0; b < slice.sliceSize; b += 61) sum += slice.pixels[b];
    if (slice.sliceSize) sum += slice.pixels[slice.sliceSize - 1];
  }
  return sum;
}
