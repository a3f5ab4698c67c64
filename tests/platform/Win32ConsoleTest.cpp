#include "platform/Win32Console.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace {

// Without a controlling terminal there is no console: standard output stays where it was
// instead of being closed by a failed reopening.
TEST(Win32ConsoleDeathTest, WithoutATerminalStandardOutputIsKept) {
  EXPECT_EXIT(
      {
        setsid();
        std::FILE* console = nullptr;
        const bool kept = !AllocConsole() && freopen_s(&console, "CONOUT$", "w", stdout) == ENXIO &&
                          console == nullptr && std::fputs("still here\n", stdout) >= 0 &&
                          std::fflush(stdout) == 0;
        std::_Exit(kept ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Win32ConsoleTest, ReopeningNeedsAPath) {
  std::FILE* reopened = stdout;
  EXPECT_EQ(freopen_s(&reopened, nullptr, "w", stdout), EINVAL);
  EXPECT_EQ(reopened, stdout);
}

}  // namespace
