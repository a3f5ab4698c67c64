/*
 * Hashes byte by byte through a 256-entry table that is built at compile time, so no start-up
 * order matters.
 */
#include "engine/NameHash.h"

#include <array>

namespace {

constexpr std::array<std::uint32_t, 256> makeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t value = i;
    for (int bit = 0; bit < 8; ++bit) value = (value & 1u) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
    table[i] = value;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kTable = makeTable();

}  // namespace

std::uint32_t nameHash(const void* bytes, std::size_t length) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  std::uint32_t state = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < length; ++i) state = kTable[(state ^ p[i]) & 0xFFu] ^ (state >> 8);
  // Empty input skips the loop and gives 0xFFFFFFFF ^ 0xFFFFFFFE = 1.
  return state ^ 0xFFFFFFFEu;
}
