#include "production/plates/CameraCut.h"

namespace {

struct CountedCut {
  std::int32_t count;
  CameraCut cut;
};

// The counts of "kamera!" events that cut; every other count changes nothing.
constexpr CountedCut kCuts[] = {
    {1, {4, 0.15f, 0.0f, false}},  {3, {2, 0.1f, 0.2f, false}}, {5, {0, 0.15f, 0.3f, true}},
    {6, {2, 0.1f, 0.5f, false}},   {8, {1, 0.09f, 0.0f, false}}, {12, {3, 0.08f, 0.4f, true}},
};

}  // namespace

const CameraCut* cameraCutFor(std::int32_t cutCount) {
  for (const CountedCut& entry : kCuts)
    if (entry.count == cutCount) return &entry.cut;
  return nullptr;
}
