#pragma once
// PNG chunk checksums, for tests and fuzzing that change a file's chunks and want the decoder,
// not its checksum test, to see the change.

#include "engine/NameHash.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The standard CRC-32 of the bytes: the name hash with its lowest bit put back.
inline std::uint32_t pngCrc32(const std::uint8_t* data, std::size_t size) { return nameHash(data, size) ^ 1u; }

// Rewrites the CRC of every whole chunk after the signature from its type and data; stops at the
// first chunk whose length runs past the file.
inline void rewritePngChunkCrcs(std::vector<std::uint8_t>& file) {
  constexpr std::size_t kSignatureBytes = 8;
  constexpr std::size_t kChunkFrameBytes = 12;  // length, type and CRC
  std::size_t at = kSignatureBytes;
  while (at + kChunkFrameBytes <= file.size()) {
    const std::uint64_t length = std::uint64_t{file[at]} << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
    if (length > file.size() - at - kChunkFrameBytes) break;
    const std::uint32_t crc = pngCrc32(&file[at + 4], static_cast<std::size_t>(length) + 4);
    const std::size_t end = at + 8 + static_cast<std::size_t>(length);
    for (int i = 0; i < 4; ++i) file[end + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    at = end + 4;
  }
}
