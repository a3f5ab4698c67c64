#pragma once
// Row routines of the DDS reader. Each works on one row up to the end of the shorter of the
// destination and source rows; destination and source may be the same row for the two copies.

#include <cstddef>
#include <cstdint>

enum LegacyRowKind : std::uint32_t {
  kLegacyRowNone = 0,
  kLegacyRowRgb888 = 1,
  kLegacyRowR3G3B2 = 2,
  kLegacyRowA8R3G3B2 = 3,
  kLegacyRowP8 = 4,
  kLegacyRowA8P8 = 5,
  kLegacyRowA4L4 = 6,
  kLegacyRowBgr4444 = 7,
  kLegacyRowL8 = 8,
  kLegacyRowL16 = 9,
  kLegacyRowA8L8 = 10,
};

enum DdsRowFlags : std::uint32_t {
  kRowOpaqueAlpha = 0x1,
  kRowSwapRedBlue = 0x2,
};

// The row kind a set of conversion flags asks for; kLegacyRowNone when none applies.
LegacyRowKind legacyExpansionKind(std::uint32_t conversion);

// Unpacks a legacy row into destFormat (28, 85, 115 or 11 by kind); false when it refuses.
// palette holds 256 entries of 4 bytes for the palette kinds.
bool unpackLegacyRow(std::uint8_t* dest, std::size_t destLength, std::uint32_t destFormat,
                     const std::uint8_t* source, std::size_t sourceLength, LegacyRowKind kind,
                     const std::uint8_t* palette, std::uint32_t rowFlags);

// Widens 16-bit 5:6:5 (85), 5:5:5:1 (86) or 4:4:4:4 (115) pixels to R8G8B8A8 (28).
bool expandPackedRow(std::uint8_t* dest, std::size_t destLength, std::uint32_t destFormat,
                     const std::uint8_t* source, std::size_t sourceLength,
                     std::uint32_t sourceFormat, std::uint32_t rowFlags);

// Copies, forcing alpha opaque per format when asked.
void copyRowOpaqueAlpha(std::uint8_t* dest, std::size_t destLength, const std::uint8_t* source,
                        std::size_t sourceLength, std::uint32_t format, std::uint32_t rowFlags);

// Copies, exchanging red and blue (or the bytes of each YUY2 pair) per format.
void copyRowSwapRedBlue(std::uint8_t* dest, std::size_t destLength, const std::uint8_t* source,
                        std::size_t sourceLength, std::uint32_t format, std::uint32_t rowFlags);
