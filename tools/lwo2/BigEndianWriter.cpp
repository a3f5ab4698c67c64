/*
 * Builds an IFF byte stream in memory, high byte first. A begin call writes the id and a zeroed
 * size field and returns that field's offset; the matching end call measures what was appended
 * since and overwrites the zeros. Chunks therefore nest, provided inner ones are ended before the
 * chunk around them.
 */
#include "tools/lwo2/BigEndianWriter.h"

#include <bit>
#include <limits>

#include "tools/toolsupport/ToolError.h"

namespace lwo2 {

void BigEndianWriter::u2(uint16_t value) {
  bytes_.push_back(static_cast<uint8_t>(value >> 8));
  bytes_.push_back(static_cast<uint8_t>(value));
}

void BigEndianWriter::u4(uint32_t value) {
  u2(static_cast<uint16_t>(value >> 16));
  u2(static_cast<uint16_t>(value));
}

void BigEndianWriter::f4(float value) { u4(std::bit_cast<uint32_t>(value)); }

void BigEndianWriter::id4(const char (&id)[5]) { bytes_.insert(bytes_.end(), id, id + 4); }

void BigEndianWriter::s0(const std::string& text) {
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  bytes_.push_back(0);
  // The NUL counts towards the length: "abc" takes 4 bytes and no pad, "ab" takes 3 plus a pad,
  // and an empty text becomes two zeros.
  if ((text.size() + 1) % 2 != 0) bytes_.push_back(0);
}

void BigEndianWriter::vx(uint32_t index, uint32_t longFrom) {
  if (index > 0xFFFFFF) datagen::toolFailure("LWO2 index above 24 bits");
  // A first byte of 0xFF marks the long form, so 0xFF00 and above go long whatever longFrom says:
  // 0xFF00 is written as FF 00 FF 00.
  if (index < longFrom && index < 0xFF00) {
    u2(static_cast<uint16_t>(index));
  } else {
    u4(0xFF000000u | index);
  }
}

size_t BigEndianWriter::beginChunk(const char (&id)[5]) {
  id4(id);
  size_t start = bytes_.size();
  u4(0);
  return start;
}

void BigEndianWriter::patchU4(size_t offset, uint32_t value) {
  bytes_[offset] = static_cast<uint8_t>(value >> 24);
  bytes_[offset + 1] = static_cast<uint8_t>(value >> 16);
  bytes_[offset + 2] = static_cast<uint8_t>(value >> 8);
  bytes_[offset + 3] = static_cast<uint8_t>(value);
}

void BigEndianWriter::endChunk(size_t start) {
  size_t size = bytes_.size() - start - 4;
  if (size > std::numeric_limits<uint32_t>::max()) datagen::toolFailure("LWO2 chunk too large");
  patchU4(start, static_cast<uint32_t>(size));
  // Padding comes after the size is taken, so this chunk's size leaves it out, while an enclosing
  // chunk counts it.
  if (size % 2 != 0) bytes_.push_back(0);
}

size_t BigEndianWriter::beginSubchunk(const char (&id)[5]) {
  id4(id);
  size_t start = bytes_.size();
  u2(0);
  return start;
}

void BigEndianWriter::endSubchunk(size_t start) {
  size_t size = bytes_.size() - start - 2;
  if (size > 0xFFFF) datagen::toolFailure("LWO2 sub-chunk too large");
  bytes_[start] = static_cast<uint8_t>(size >> 8);
  bytes_[start + 1] = static_cast<uint8_t>(size);
  if (size % 2 != 0) bytes_.push_back(0);
}

}  // namespace lwo2
