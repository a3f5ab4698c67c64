#pragma once
// Overflow-checked unsigned 64-bit size arithmetic for sizes derived from file data. An overflow
// gives 0 and leaves the accumulator failed for good.

#include <cstdint>

class CheckedSize {
public:
  bool ok() const { return ok_; }

  std::uint64_t add(std::uint64_t a, std::uint64_t b) {
    std::uint64_t result = 0;
    if (!ok_ || __builtin_add_overflow(a, b, &result)) return fail();
    return result;
  }

  std::uint64_t mul(std::uint64_t a, std::uint64_t b) {
    std::uint64_t result = 0;
    if (!ok_ || __builtin_mul_overflow(a, b, &result)) return fail();
    return result;
  }

  // value rounded up to a multiple of the power of two alignment.
  std::uint64_t alignUp(std::uint64_t value, std::uint64_t alignment) {
    return add(value, alignment - 1) & ~(alignment - 1);
  }

private:
  std::uint64_t fail() {
    ok_ = false;
    return 0;
  }

  bool ok_ = true;
};
