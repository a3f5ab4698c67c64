#pragma once
// The program's one hash: CRC-32 (reflected polynomial 0xEDB88320, initial value 0xFFFFFFFF)
// whose final value is XORed with 0xFFFFFFFE, so it is the standard CRC-32 with the lowest bit
// inverted. Caches key their entries by it; equal keys count as the same entry.

#include <cstddef>
#include <cstdint>
#include <string_view>

std::uint32_t nameHash(const void* bytes, std::size_t length);

// The characters of a name, without a terminating zero.
inline std::uint32_t nameHash(std::string_view name) { return nameHash(name.data(), name.size()); }
