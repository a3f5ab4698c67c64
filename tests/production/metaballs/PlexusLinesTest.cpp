// The plexus of the cloud on its grid of 4 x 4 x 4 cells of 10 from (-20, -20, -20): which pairs
// are joined, in which order, and the budget of segments per cell.

#include "production/metaballs/PlexusLines.h"

#include "toolkit/ParticleGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kCapacity = 4000;

struct Case {
  const char* name;
  std::vector<Vector4> positions;
  int vertices;
};

std::vector<Point3> plexus(const std::vector<Vector4>& positions) {
  std::vector<Particle> particles(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) particles[i].position = positions[i];
  ParticleGrid grid;
  const Vector4 origin{-20.0f, -20.0f, -20.0f, 0.0f};
  grid.init(4, 4, 4, 10.0f, &origin);
  grid.insert(particles.data(), static_cast<std::int32_t>(particles.size()));
  std::vector<Point3> vertices(kCapacity);
  vertices.resize(static_cast<std::size_t>(writePlexusLines(grid, vertices.data(), kCapacity)));
  return vertices;
}

// Points on a circle of radius 1 round (1, 1, 1): all within range of each other, in one cell.
std::vector<Vector4> ring(int count) {
  std::vector<Vector4> points;
  for (int i = 0; i < count; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
    points.push_back({1.0f + std::cos(angle), 1.0f + std::sin(angle), 1.0f, 0.0f});
  }
  return points;
}

TEST(PlexusLines, JoinPairsOfOneCellWithinTheThreshold) {
  const Case cases[] = {
      {"2.2 apart", {{1, 1, 1, 0}, {3.2f, 1, 1, 0}}, 4},
      {"2.3 apart", {{1, 1, 1, 0}, {3.3f, 1, 1, 0}}, 0},
      {"squared distance exactly 5", {{1, 1, 1, 0}, {2, 3, 1, 0}}, 4},
      {"0.5 apart across a cell boundary", {{9.9f, 1, 1, 0}, {10.4f, 1, 1, 0}}, 0},
      {"three in range", ring(3), 12},
      {"five in range: the budget", ring(5), 2 * kPlexusSegmentsPerCell},
      {"at distance 30, outside the grid", {{30, 0, 0, 0}, {30, 1, 0, 0}}, 0},
      {"two cells of two", {{1, 1, 1, 0}, {2, 1, 1, 0}, {-5, -5, -5, 0}, {-5, -4, -5, 0}}, 8},
  };
  for (const Case& c : cases) EXPECT_EQ(plexus(c.positions).size(), static_cast<std::size_t>(c.vertices)) << c.name;
}

TEST(PlexusLines, WriteEachPairFromBothEndsInTheCellsOrder) {
  const std::vector<Point3> vertices = plexus({{1, 1, 1, 0}, {2, 1, 1, 0}, {8, 8, 8, 0}});
  ASSERT_EQ(vertices.size(), 4u);
  EXPECT_EQ(vertices[0].x, 1.0f);
  EXPECT_EQ(vertices[1].x, 2.0f);
  EXPECT_EQ(vertices[2].x, 2.0f);
  EXPECT_EQ(vertices[3].x, 1.0f);
}

TEST(PlexusLines, TheBudgetStopsTheLaterParticlesOfACell) {
  // Five in range: the first four each reach their four partners, 16 in all; the fifth writes
  // nothing.
  const std::vector<Point3> vertices = plexus(ring(5));
  ASSERT_EQ(vertices.size(), 32u);
  int fromLast = 0;
  const float lastX = ring(5)[4].x;
  for (std::size_t i = 0; i < vertices.size(); i += 2) fromLast += vertices[i].x == lastX;
  EXPECT_EQ(fromLast, 0);
}

}  // namespace
