// Every test executable starts under the program's heap policy (tests/TestMain.cpp): the freed
// top of the heap stays for the next allocations.

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kHeapBlock = std::size_t{64} << 10;  // below the mmap threshold: from the heap
constexpr std::size_t kHeapBlocks = 256;                    // 16 MiB, below the trim threshold

void* touched(std::size_t bytes) {
  void* block = std::malloc(bytes);
  static_cast<volatile char*>(block)[0] = 1;
  return block;
}

TEST(HeapPolicyTest, TheTestExecutableStartsUnderTheProgramsHeapPolicy) {
  if (mallinfo2().arena == 0) GTEST_SKIP() << "the allocator is not glibc's (a sanitizer's stands in for it)";

  std::vector<void*> blocks;
  for (std::size_t i = 0; i < kHeapBlocks; ++i) blocks.push_back(touched(kHeapBlock));
  for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) std::free(*block);
  EXPECT_GE(mallinfo2().keepcost, kHeapBlock * kHeapBlocks / 2) << "the freed top of the heap went back to the system";
}

}  // namespace
