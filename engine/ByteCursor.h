#pragma once
// A bounded read cursor over untrusted file bytes. Every read is checked against the end; a read
// past it returns zero, reads nothing and leaves the cursor failed for good.

#include <cstddef>
#include <cstdint>
#include <cstring>

class ByteCursor {
public:
  ByteCursor(const void* data, std::size_t size)
      : data_(static_cast<const std::uint8_t*>(data)), size_(size) {}

  std::size_t offset() const { return pos_; }
  std::size_t size() const { return size_; }
  std::size_t remaining() const { return size_ - pos_; }
  bool ok() const { return ok_; }
  bool atEnd() const { return pos_ == size_; }
  const std::uint8_t* current() const { return data_ + pos_; }

  bool has(std::size_t count) const { return ok_ && count <= size_ - pos_; }

  // Fails the cursor unless count bytes remain; on success returns them and moves past them.
  const std::uint8_t* take(std::size_t count) {
    if (!has(count)) {
      ok_ = false;
      return nullptr;
    }
    const std::uint8_t* start = data_ + pos_;
    pos_ += count;
    return start;
  }

  bool skip(std::size_t count) { return take(count) != nullptr; }

  bool seek(std::size_t offset) {
    if (!ok_ || offset > size_) return ok_ = false;
    pos_ = offset;
    return true;
  }

  // A cursor over the next count bytes; this cursor moves past them.
  ByteCursor sub(std::size_t count) {
    const std::uint8_t* start = take(count);
    ByteCursor inner(start, start ? count : 0);
    inner.ok_ = start != nullptr;
    return inner;
  }

  std::uint8_t u8() {
    const std::uint8_t* p = take(1);
    return p ? p[0] : 0;
  }
  std::uint16_t u16le() { return static_cast<std::uint16_t>(little(2)); }
  std::uint32_t u32le() { return static_cast<std::uint32_t>(little(4)); }
  std::uint16_t u16be() { return static_cast<std::uint16_t>(big(2)); }
  std::uint32_t u32be() { return static_cast<std::uint32_t>(big(4)); }
  float f32be() {
    const std::uint32_t bits = u32be();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  float f32le() {
    const std::uint32_t bits = u32le();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

private:
  std::uint64_t little(int count) {
    const std::uint8_t* p = take(static_cast<std::size_t>(count));
    std::uint64_t value = 0;
    for (int i = count - 1; p && i >= 0; --i) value = (value << 8) | p[i];
    return value;
  }
  std::uint64_t big(int count) {
    const std::uint8_t* p = take(static_cast<std::size_t>(count));
    std::uint64_t value = 0;
    for (int i = 0; p && i < count; ++i) value = (value << 8) | p[i];
    return value;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};
