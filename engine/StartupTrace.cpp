/*
 * Appends clock readings to one fixed static array and hands out a view of the filled part.
 */
#include "engine/StartupTrace.h"

std::array<StartupTrace::Mark, StartupTrace::kCapacity> StartupTrace::marks_{};
std::size_t StartupTrace::count_ = 0;

void StartupTrace::mark(const char* step) {
  if (count_ < kCapacity) marks_[count_++] = {step, Clock::now()};
}

std::span<const StartupTrace::Mark> StartupTrace::marks() {
  return {marks_.data(), count_};
}
