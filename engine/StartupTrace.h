#pragma once
// The moments the start-up passes, each named after the step that ends there, for a timing tool
// to report. Marking reads the clock and stores a pointer; nothing is printed.

#include <array>
#include <chrono>
#include <cstddef>
#include <span>

class StartupTrace {
public:
  using Clock = std::chrono::steady_clock;

  struct Mark {
    const char* step;  // a string literal
    Clock::time_point end;
  };

  // The step that ends now; past the capacity marks are dropped.
  static void mark(const char* step);
  // In the order marked.
  static std::span<const Mark> marks();

private:
  static constexpr std::size_t kCapacity = 64;
  static std::array<Mark, kCapacity> marks_;
  static std::size_t count_;
};
