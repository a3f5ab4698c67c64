/*
 * Reads variable-length indices and padded strings from a chunk's cursor and keeps one fault per
 * chunk. A read past the end lives in the cursor's own state, so fail leaves it alone and fault
 * reports it as truncated.
 */
#include "toolkit/LwoChunk.h"

#include <cstring>

std::uint32_t LwoChunk::vx() {
  if (data_.has(1) && *data_.current() == 0xFF) return data_.u32be() & 0x00FFFFFFu;
  return data_.u16be();
}

std::string LwoChunk::s0() {
  const void* end = data_.ok() ? std::memchr(data_.current(), 0, data_.remaining()) : nullptr;
  if (!end) {
    fail("unterminated string");
    return {};
  }
  const std::size_t length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - data_.current());
  // Terminator plus rounding to even: length 3 stores 4 bytes, length 4 stores 6.
  const std::size_t stored = (length + 1 + 1) & ~static_cast<std::size_t>(1);
  const std::uint8_t* bytes = data_.take(stored);
  if (!bytes) return {};
  return std::string(reinterpret_cast<const char*>(bytes), length);
}

bool LwoChunk::fail(const char* reason, std::size_t at) {
  if (!fault_ && data_.ok()) {
    fault_ = reason;
    faultOffset_ = fileOffset_ + at;
  }
  return false;
}

const char* LwoChunk::fault() const {
  if (fault_) return fault_;
  return data_.ok() ? nullptr : "truncated";
}
