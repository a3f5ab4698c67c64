// The marching-cubes tables against rules derived here from the cube itself: which edges a case
// cuts, and a CPU marching of whole fields whose surface must close up, every edge shared by two
// triangles running it in opposite directions.

#include "production/metaballs/MarchingCubesTables.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

// The corners of each edge and the position of each corner, from the cube's numbering.
constexpr int kEdgeCorners[kCubeEdges][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                             {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
// Corner k is bit k of a case. Corners 0 to 3 go round the z = 0 face and 4 to 7 repeat that at z
// = 1, so edges 8 to 11 join k to k + 4.
constexpr int kCornerCells[kCubeCorners][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                               {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

// The edges whose two corners differ in the case's bits.
std::set<int> cutEdges(int cubeCase) {
  // Case 1 has corner 0 alone inside, so the edges touching it are cut: 0, 3 and 8.
  std::set<int> edges;
  for (int e = 0; e < kCubeEdges; ++e)
    if (((cubeCase >> kEdgeCorners[e][0]) & 1) != ((cubeCase >> kEdgeCorners[e][1]) & 1)) edges.insert(e);
  return edges;
}

int triangleCount(int cubeCase) {
  // A negative first index ends the row. The limit of five is tested first, so the last entry read
  // is index 12, even in a row with five triangles.
  int count = 0;
  while (count < 5 && mcTriangleTable[cubeCase][3 * count] >= 0) ++count;
  return count;
}

TEST(MarchingCubesTables, HaveTheirByteSizes) {
  // The sizes are 8 and 12 vectors of 16 bytes, 12 pairs of ints, 256 ints and 256 rows of 16
  // ints. The frame record test compares these same bytes with the shader's constants.
  EXPECT_EQ(sizeof mcCornerOffsets, 128u);
  EXPECT_EQ(sizeof mcEdgeDirections, 192u);
  EXPECT_EQ(sizeof mcEdgeConnections, 96u);
  EXPECT_EQ(sizeof mcEdgeFlags, 1024u);
  EXPECT_EQ(sizeof mcTriangleTable, 16384u);
}

TEST(MarchingCubesTables, EdgeConnectionsAndVectorsDescribeTheCube) {
  fillMarchingCubesVectors();
  for (int e = 0; e < kCubeEdges; ++e) {
    EXPECT_EQ(mcEdgeConnections[e][0], kEdgeCorners[e][0]);
    EXPECT_EQ(mcEdgeConnections[e][1], kEdgeCorners[e][1]);
    const Vector4& from = mcCornerOffsets[kEdgeCorners[e][0]];
    const Vector4& to = mcCornerOffsets[kEdgeCorners[e][1]];
    const Vector4& direction = mcEdgeDirections[e];
    EXPECT_EQ(direction.x, to.x - from.x) << "edge " << e;
    EXPECT_EQ(direction.y, to.y - from.y) << "edge " << e;
    EXPECT_EQ(direction.z, to.z - from.z) << "edge " << e;
    // The direction is the unscaled corner difference, but its w is 1, not the 0 that subtracting
    // the corners' w would give.
    EXPECT_EQ(direction.w, 1.0f);
  }
  for (int k = 0; k < kCubeCorners; ++k) {
    EXPECT_EQ(mcCornerOffsets[k].x, static_cast<float>(kCornerCells[k][0]));
    EXPECT_EQ(mcCornerOffsets[k].y, static_cast<float>(kCornerCells[k][1]));
    EXPECT_EQ(mcCornerOffsets[k].z, static_cast<float>(kCornerCells[k][2]));
    EXPECT_EQ(mcCornerOffsets[k].w, 1.0f);
  }
}

TEST(MarchingCubesTables, EdgeFlagsAreTheEdgesEachCaseCuts) {
  // Bits 0, 3 and 8 are set: 1 + 8 + 256 = 0x109.
  EXPECT_EQ(mcEdgeFlags[1], 0x109);
  EXPECT_EQ(mcEdgeFlags[255], 0);
  for (int i = 0; i < kCubeCases; ++i) {
    int expected = 0;
    for (int e : cutEdges(i)) expected |= 1 << e;
    EXPECT_EQ(mcEdgeFlags[i], expected) << "case " << i;
  }
}

TEST(MarchingCubesTables, EachRowUsesExactlyTheEdgesItsCaseCuts) {
  int triangles = 0;
  for (int i = 0; i < kCubeCases; ++i) {
    const int count = triangleCount(i);
    triangles += count;
    // A set, because neighbouring triangles of a row may share an edge. Comparing it with the cut
    // edges catches both a missing edge and a stray one.
    std::set<int> used;
    for (int k = 0; k < 3 * count; ++k) {
      ASSERT_GE(mcTriangleTable[i][k], 0) << "case " << i;
      ASSERT_LT(mcTriangleTable[i][k], kCubeEdges) << "case " << i;
      used.insert(mcTriangleTable[i][k]);
    }
    for (int k = 3 * count; k < kTriangleRowLength; ++k) EXPECT_EQ(mcTriangleTable[i][k], -1) << "case " << i;
    EXPECT_EQ(used, cutEdges(i)) << "case " << i;
  }
  EXPECT_EQ(triangles, 820);
}

TEST(MarchingCubesTables, RowsBeginAsTheStandardTable) {
  const std::vector<std::pair<int, std::vector<int>>> rows = {
      {0, {}},         {1, {0, 8, 3}},          {2, {0, 1, 9}},        {3, {1, 8, 3, 9, 8, 1}},
      {4, {1, 2, 10}}, {5, {0, 8, 3, 1, 2, 10}}, {254, {0, 3, 8}},     {255, {}},
  };
  for (const auto& [cubeCase, start] : rows) {
    for (std::size_t k = 0; k < start.size(); ++k) EXPECT_EQ(mcTriangleTable[cubeCase][k], start[k]) << cubeCase;
    // Most rows are compared as prefixes; the empty ones and 254 must also end there. Case 254 is
    // the complement of case 1 and has its triangle wound the other way.
    if (start.empty() || cubeCase == 254) {
      EXPECT_EQ(mcTriangleTable[cubeCase][start.size()], -1) << cubeCase;
    }
  }
}

// Marches the field over an n^3 grid of cells; each triangle corner is the edge it lies on, as
// the pair of grid points the edge joins. Returns how many times each directed edge of the mesh
// is run.
using GridPoint = std::array<int, 3>;
using MeshEdge = std::pair<GridPoint, GridPoint>;
using DirectedEdge = std::pair<MeshEdge, MeshEdge>;

std::map<DirectedEdge, int> marchEdges(int n, const std::function<bool(int, int, int)>& inside) {
  std::map<DirectedEdge, int> edges;
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y)
      for (int z = 0; z < n; ++z) {
        int cubeCase = 0;
        GridPoint corners[kCubeCorners];
        for (int k = 0; k < kCubeCorners; ++k) {
          corners[k] = {x + kCornerCells[k][0], y + kCornerCells[k][1], z + kCornerCells[k][2]};
          if (inside(corners[k][0], corners[k][1], corners[k][2])) cubeCase |= 1 << k;
        }
        for (int t = 0; t < triangleCount(cubeCase); ++t) {
          MeshEdge corner[3];
          for (int v = 0; v < 3; ++v) {
            const int e = mcTriangleTable[cubeCase][3 * t + v];
            // Sorting the two grid points gives a cut edge one name, whichever cube reaches it and
            // in whichever order its corners are listed. Without this, triangles of adjacent cubes
            // would not match up.
            corner[v] = std::minmax(corners[kEdgeCorners[e][0]], corners[kEdgeCorners[e][1]]);
          }
          // The step wraps from corner 2 to 0. Direction is kept, so two neighbours wound alike
          // enter their shared side as opposite entries.
          for (int v = 0; v < 3; ++v) ++edges[{corner[v], corner[(v + 1) % 3]}];
        }
      }
  return edges;
}

// Every directed edge once, and its reverse once: the surface is closed and consistently wound.
void expectClosed(const std::map<DirectedEdge, int>& edges) {
  // An empty mesh has nothing unmatched and would otherwise pass.
  ASSERT_FALSE(edges.empty());
  int unmatched = 0;
  for (const auto& [edge, count] : edges) {
    const auto reverse = edges.find({edge.second, edge.first});
    if (count != 1 || reverse == edges.end() || reverse->second != 1) ++unmatched;
  }
  EXPECT_EQ(unmatched, 0) << "of " << edges.size() << " directed edges";
}

TEST(MarchingCubesTables, MergingBallsGiveAClosedConsistentlyWoundSurface) {
  constexpr int kCells = 30;
  const float centres[3][3] = {{10, 15, 15}, {19, 15, 15}, {15, 21, 14}};
  expectClosed(marchEdges(kCells, [&](int x, int y, int z) {
    float field = 0.0f;
    for (const auto& c : centres) {
      const float dx = x - c[0], dy = y - c[1], dz = z - c[2];
      // One ball alone reaches about 4 units, where 16 / 16 = 1. The first two centres are 9
      // apart, yet halfway each adds about 0.79, so the balls merge. The 0.01 avoids a division by
      // zero at a centre.
      field += 16.0f / (dx * dx + dy * dy + dz * dz + 0.01f);
    }
    return field > 1.0f;
  }));
}

TEST(MarchingCubesTables, RandomCornersGiveAClosedConsistentlyWoundSurface) {
  constexpr int kCells = 8;
  std::mt19937 random(5);
  for (int trial = 0; trial < 30; ++trial) {
    std::map<GridPoint, bool> corners;
    expectClosed(marchEdges(kCells, [&](int x, int y, int z) {
      // Keeping the grid's outer layer outside stops the surface from running off the border,
      // where it would be open.
      if (std::min({x, y, z}) == 0 || std::max({x, y, z}) == kCells) return false;
      // Up to eight cubes ask for the same corner, so its first random value is remembered; a
      // fresh draw each time would make neighbours disagree.
      const auto [entry, added] = corners.emplace(GridPoint{x, y, z}, false);
      if (added) entry->second = (random() & 1) != 0;
      return entry->second;
    }));
  }
}

}  // namespace
