#pragma once
// The rings' buffers: sixty rings of 301 points each, one vertex per point (position and a
// normal left zero), and 150 line segments with adjacency per ring, the segment from point
// k + 1 to point k + 2 with points k and k + 3 as its neighbours. The segments make one closed
// turn: point 150 lies where point 0 does.

#include <cstddef>
#include <cstdint>
#include <vector>

struct RingVertex {
  float position[3];
  float normal[3];
};
static_assert(sizeof(RingVertex) == 24);

constexpr std::size_t kRingCount = 60;
constexpr std::size_t kRingPoints = 301;
constexpr std::size_t kRingSegments = 150;
constexpr std::size_t kIndicesPerSegment = 4;
constexpr std::size_t kRingVertexCount = kRingCount * kRingPoints;
constexpr std::size_t kRingIndexCount = kRingCount * kRingSegments * kIndicesPerSegment;

// Ring r, segment k: the four indices o + k .. o + k + 3 with o = 301 r.
std::vector<std::uint32_t> ringSegmentIndices();
