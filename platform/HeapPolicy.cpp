/*
 * Passes two byte counts to mallopt: 67,108,864 for trimming and 16,777,216 for padding.
 */
#include "platform/HeapPolicy.h"

#include <malloc.h>

namespace {

constexpr int kHeapTrimThreshold = 64 << 20;
constexpr int kHeapTopPad = 16 << 20;

}  // namespace

void setHeapPolicy() {
  mallopt(M_TRIM_THRESHOLD, kHeapTrimThreshold);
  mallopt(M_TOP_PAD, kHeapTopPad);
}
