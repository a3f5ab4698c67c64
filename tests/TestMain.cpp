// The start of every test executable: the process-wide settings the program makes at its own
// start, then the tests.

#include "platform/HeapPolicy.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  setHeapPolicy();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
