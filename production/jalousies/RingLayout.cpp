/*
 * Lists the rings' line indices as overlapping windows of four points, advancing by one.
 */
#include "production/jalousies/RingLayout.h"

std::vector<std::uint32_t> ringSegmentIndices() {
  std::vector<std::uint32_t> indices;
  indices.reserve(kRingIndexCount);
  for (std::size_t ring = 0; ring < kRingCount; ++ring) {
    const auto base = static_cast<std::uint32_t>(ring * kRingPoints);
    // Ring 0 ends with 149 to 152; ring 1 starts with 301 to 304.
    for (std::uint32_t k = 0; k < kRingSegments; ++k)
      for (std::uint32_t corner = 0; corner < kIndicesPerSegment; ++corner) indices.push_back(base + k + corner);
  }
  return indices;
}
