#pragma once
// The data of one LWO2 chunk: a bounded big-endian cursor with the format's variable-length
// index and string types, and the first fault met while reading it.

#include "engine/ByteCursor.h"

#include <cstddef>
#include <cstdint>
#include <string>

constexpr std::uint32_t lwoId(const char (&text)[5]) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[3]));
}

class LwoChunk {
public:
  // fileOffset: where the chunk's data starts in the file, for fault reports.
  LwoChunk(std::uint32_t id, ByteCursor data, std::size_t fileOffset)
      : id_(id), data_(data), fileOffset_(fileOffset) {}

  std::uint32_t id() const { return id_; }
  ByteCursor& data() { return data_; }
  bool atEnd() const { return data_.atEnd(); }
  bool ok() const { return data_.ok() && !fault_; }

  // A point or polygon index: two bytes, or four when the first byte is 0xFF (24-bit index).
  std::uint32_t vx();
  // A NUL-terminated string padded to an even length; fails unless terminator and pad lie
  // inside the chunk.
  std::string s0();

  // Records the first fault, at the given offset within the chunk; returns false.
  bool fail(const char* reason, std::size_t at);
  bool fail(const char* reason) { return fail(reason, data_.offset()); }
  // The fault, or "truncated" when a read ran past the chunk's end; null while the chunk is good.
  const char* fault() const;
  // File offset of the fault, or of the read that ran past the end.
  std::size_t faultOffset() const { return fault_ ? faultOffset_ : fileOffset_ + data_.offset(); }

private:
  std::uint32_t id_;
  ByteCursor data_;
  std::size_t fileOffset_;
  const char* fault_ = nullptr;
  std::size_t faultOffset_ = 0;
};
