#pragma once
// Test helper: the top-level chunks of an IFF FORM file (LWO2), as ids with their data.

#include <cstdint>
#include <string>
#include <vector>

struct IffChunk {
  std::string id;
  std::vector<uint8_t> data;
};

// Empty when the bytes are not a well-formed FORM whose chunks fill it exactly.
std::vector<IffChunk> splitIffChunks(const std::vector<uint8_t>& bytes);

uint16_t readU2(const std::vector<uint8_t>& data, size_t offset);
uint32_t readU4(const std::vector<uint8_t>& data, size_t offset);

std::vector<uint8_t> readWholeFile(const std::string& path);
