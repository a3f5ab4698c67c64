/*
 * Reads big-endian numbers and splits a FORM file into its top-level chunks, returning an empty
 * list as soon as a size does not fit.
 */
#include "tests/tools/IffChunks.h"

#include <fstream>
#include <iterator>

// Highest byte first; an offset past the end throws.
uint16_t readU2(const std::vector<uint8_t>& data, size_t offset) {
  return static_cast<uint16_t>(data.at(offset) << 8 | data.at(offset + 1));
}

uint32_t readU4(const std::vector<uint8_t>& data, size_t offset) {
  return static_cast<uint32_t>(readU2(data, offset)) << 16 | readU2(data, offset + 2);
}

std::vector<IffChunk> splitIffChunks(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "FORM") return {};
  // The stored size leaves out the first 8 bytes, so a 20-byte file must say 12.
  if (readU4(bytes, 4) != bytes.size() - 8) return {};
  std::vector<IffChunk> chunks;
  size_t at = 12;
  while (at < bytes.size()) {
    // Must precede the subtraction of 8 below, which could otherwise wrap around.
    if (bytes.size() - at < 8) return {};
    uint32_t size = readU4(bytes, at + 4);
    // Odd sizes are refused, so no pad byte has to be skipped.
    if (size % 2 != 0 || bytes.size() - at - 8 < size) return {};
    chunks.push_back({std::string(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 4),
                      std::vector<uint8_t>(bytes.begin() + static_cast<long>(at) + 8,
                                           bytes.begin() + static_cast<long>(at + 8 + size))});
    at += 8 + size;
  }
  return chunks;
}

// A file that cannot be opened gives an empty vector.
std::vector<uint8_t> readWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
