/*
 * Checks how a grid sorts particles into cubic cells by position. An insert stores pointers to the
 * caller's records, so the array must stay alive while the cells are read, and it lists each cell
 * it fills once in touchedCells. Expected cell numbers follow from (i * 4 + j) * 4 + k, where i, j
 * and k count cells along x, y and z.
 */
#include "toolkit/ParticleGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The cloud's grid: 4 x 4 x 4 cells of 10 covering [-20, 20) on each axis.
class CloudGrid : public ::testing::Test {
protected:
  void SetUp() override {
    const Vector4 origin{-20.0f, -20.0f, -20.0f, 0.0f};
    grid.init(4, 4, 4, 10.0f, &origin);
  }

  static Particle at(float x, float y, float z) {
    Particle p;
    p.position = {x, y, z, 1.0f};
    return p;
  }

  // Turns the pointer in the touched list back into an index by subtracting the start of the cell
  // array; -1 means that the particle fell outside the grid.
  int cellIndexOf(const Particle& p) {
    grid.insert(&p, 1);
    if (grid.touchedCount == 0) return -1;
    return static_cast<int>(grid.touchedCells[0] - grid.cells.data());
  }

  ParticleGrid grid;
};

TEST_F(CloudGrid, LaysOutCellsWithKInnermost) {
  EXPECT_EQ(grid.cellCount, 64);
  const ParticleGridCell& cell = grid.cells[(1 * 4 + 2) * 4 + 3];
  EXPECT_FLOAT_EQ(cell.minCorner.x, -10.0f);
  EXPECT_FLOAT_EQ(cell.minCorner.y, 0.0f);
  EXPECT_FLOAT_EQ(cell.minCorner.z, 10.0f);
  EXPECT_FLOAT_EQ(cell.maxCorner.z, 20.0f);
  EXPECT_EQ(grid.touchedCount, 0);
}

TEST_F(CloudGrid, BinsIntoTheHalfOpenBox) {
  struct Case {
    float x, y, z;
    int cell;
  };
  // The origin lies 20 / 10 = 2 cells in on each axis: (2 * 4 + 2) * 4 + 2 = 42. Lower faces
  // belong to the grid and upper ones do not. Values such as 1e30 and NaN have no int equivalent,
  // so they must be rejected as floats, before any conversion to a cell number.
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f, 42},       {-20.0f, -20.0f, -20.0f, 0}, {19.999f, 19.999f, 19.999f, 63},
      {20.0f, 0.0f, 0.0f, -1},      {-20.001f, 0.0f, 0.0f, -1},  {0.0f, 0.0f, 1e30f, -1},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, -1},
      {0.0f, -std::numeric_limits<float>::infinity(), 0.0f, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cellIndexOf(at(c.x, c.y, c.z)), c.cell) << c.x << " " << c.y << " " << c.z;
  }
}

TEST_F(CloudGrid, ListsTouchedCellsInFirstArrivalOrder) {
  // Cell 5 is (0, 1, 1), cell 3 is (0, 0, 3).
  const std::vector<Particle> records = {at(-15.0f, -5.0f, -5.0f), at(-15.0f, -15.0f, 15.0f),
                                         at(-12.0f, -8.0f, -2.0f)};
  // The third record falls into cell 5 again, which adds to its count but not to the list.
  grid.insert(records.data(), static_cast<int>(records.size()));
  ASSERT_EQ(grid.touchedCount, 2);
  EXPECT_EQ(grid.touchedCells[0], &grid.cells[5]);
  EXPECT_EQ(grid.touchedCells[1], &grid.cells[3]);
  EXPECT_EQ(grid.cells[5].count, 2);
  EXPECT_EQ(grid.cells[5].particles[0], &records[0]);
  EXPECT_EQ(grid.cells[5].particles[1], &records[2]);
}

TEST_F(CloudGrid, EachInsertForgetsThePreviousOne) {
  const Particle first = at(0.0f, 0.0f, 0.0f);
  grid.insert(&first, 1);
  const Particle second = at(-20.0f, -20.0f, -20.0f);
  grid.insert(&second, 1);
  EXPECT_EQ(grid.touchedCount, 1);
  EXPECT_EQ(grid.cells[42].count, 0);
  EXPECT_FALSE(grid.cells[42].listed);
  // An empty insert still clears the cells, and the null pointer is acceptable because the count
  // is 0.
  grid.insert(nullptr, 0);
  EXPECT_EQ(grid.touchedCount, 0);
  for (int c = 0; c < grid.cellCount; ++c) EXPECT_EQ(grid.cells[c].count, 0);
}

TEST_F(CloudGrid, HoldsAFullCellAndStopsAtTheNextRecord) {
  std::vector<Particle> records(ParticleGridCell::kCapacity, at(1.0f, 1.0f, 1.0f));
  grid.insert(records.data(), static_cast<int>(records.size()));
  EXPECT_EQ(grid.cells[42].count, ParticleGridCell::kCapacity);
  records.push_back(at(1.0f, 1.0f, 1.0f));
  EXPECT_DEATH(grid.insert(records.data(), static_cast<int>(records.size())), "particle grid cell is full");
}

}  // namespace
