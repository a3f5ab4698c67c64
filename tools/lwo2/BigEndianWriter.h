#pragma once
// Appends IFF-style big-endian fields to a byte vector, with size-patched chunks.

#include <cstdint>
#include <string>
#include <vector>

namespace lwo2 {

class BigEndianWriter {
 public:
  void u2(uint16_t value);
  void u4(uint32_t value);
  void f4(float value);
  void id4(const char (&id)[5]);
  // NUL-terminated string padded to an even length.
  void s0(const std::string& text);
  // Variable-length index: 2 bytes, or 4 bytes with a leading 0xFF when the index is at least
  // longFrom (0xFF00 in the canonical form).
  void vx(uint32_t index, uint32_t longFrom);

  // A chunk with a 4-byte (IFF) or 2-byte (sub-chunk) size field; end() fills in the size and
  // adds the pad byte of an odd-sized chunk.
  size_t beginChunk(const char (&id)[5]);
  void endChunk(size_t start);
  size_t beginSubchunk(const char (&id)[5]);
  void endSubchunk(size_t start);

  std::vector<uint8_t> take() { return std::move(bytes_); }

 private:
  void patchU4(size_t offset, uint32_t value);

  std::vector<uint8_t> bytes_;
};

}  // namespace lwo2
