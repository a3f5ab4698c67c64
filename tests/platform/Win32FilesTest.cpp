/*
 * Reads a ten-byte scratch file through the Win32-style file calls, checking sizes, seeks, short
 * reads and error codes, then converts text between UTF-8 and UTF-16. The fixture writes the file
 * before each test, and windowsPath gives the backslash path that openForReading opens. Reads and
 * seeks share the handle's position, so the steps of the reading test depend on their order.
 * GetLastError is read right after the failing call, before another call can change the code.
 */
#include "platform/Utf16.h"
#include "platform/Win32Error.h"
#include "platform/Win32Files.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class Win32FilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(folder_.path() / "sub");
    std::ofstream(folder_.path() / "sub" / "ten.bin", std::ios::binary) << "0123456789";
  }

  // The test folder as a Windows-style UTF-16 path, '\' separators.
  std::u16string windowsPath(const std::string& relative) const {
    // The conversion result is dereferenced unchecked, so the scratch path and the relative part
    // must be valid UTF-8.
    std::u16string path = *utf8ToUtf16(folder_.path().string() + "/" + relative);
    for (char16_t& c : path) {
      if (c == u'/') c = u'\\';
    }
    return path;
  }

  static HANDLE openForReading(const std::u16string& path) {
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  }

  ScratchFolder folder_;
};

TEST_F(Win32FilesTest, BackslashPathsOpenReadSeekAndClose) {
  // The literal holds two backslashes in a row, so this also checks that a doubled separator still
  // opens the file.
  HANDLE file = openForReading(windowsPath("sub\\\\ten.bin"));
  ASSERT_NE(file, INVALID_HANDLE_VALUE);

  LARGE_INTEGER size{};
  ASSERT_TRUE(GetFileSizeEx(file, &size));
  EXPECT_EQ(size.QuadPart, 10);
  FILE_STANDARD_INFO info{};
  ASSERT_TRUE(GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info));
  EXPECT_EQ(info.EndOfFile.QuadPart, 10);
  EXPECT_EQ(info.Directory, 0);

  char buffer[16] = {};
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(file, buffer, 4, &read, nullptr));
  EXPECT_EQ(read, 4u);
  EXPECT_EQ(std::string(buffer, 4), "0123");

  LARGE_INTEGER position{};
  // Position 8 of 10 leaves two bytes: the 16-byte read gives "89", and the one after it succeeds
  // with a count of 0, which is how the end of the file shows.
  ASSERT_TRUE(SetFilePointerEx(file, LARGE_INTEGER{.QuadPart = 8}, &position, FILE_BEGIN));
  EXPECT_EQ(position.QuadPart, 8);
  // A read past the end succeeds with fewer bytes.
  ASSERT_TRUE(ReadFile(file, buffer, 16, &read, nullptr));
  EXPECT_EQ(read, 2u);
  EXPECT_EQ(std::string(buffer, 2), "89");
  ASSERT_TRUE(ReadFile(file, buffer, 16, &read, nullptr));
  EXPECT_EQ(read, 0u);

  // The position is now 10, so moving by -20 would land at -10, before the start of the file.
  EXPECT_FALSE(SetFilePointerEx(file, LARGE_INTEGER{.QuadPart = -20}, nullptr, FILE_CURRENT));
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);

  EXPECT_TRUE(CloseHandle(file));
  EXPECT_FALSE(CloseHandle(file));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(Win32FilesTest, FailuresReportTheirReason) {
  struct Case {
    std::u16string path;
    DWORD access;
    DWORD error;
  };
  // A folder is denied even for reading, and write access is refused although the file exists. The
  // last path is half a surrogate pair, which has no UTF-8 form and so counts as an invalid name,
  // like the empty path.
  const Case cases[] = {
      {windowsPath("missing.bin"), GENERIC_READ, ERROR_FILE_NOT_FOUND},
      {windowsPath("sub"), GENERIC_READ, ERROR_ACCESS_DENIED},
      {windowsPath("sub\\ten.bin"), 0x40000000 /* GENERIC_WRITE */, ERROR_NOT_SUPPORTED},
      {u"", GENERIC_READ, ERROR_INVALID_NAME},
      {std::u16string(1, char16_t{0xD800}), GENERIC_READ, ERROR_INVALID_NAME},
  };
  for (const Case& c : cases) {
    // Clears the code of the previous case. The last two cases expect the same error, so a stale
    // one could otherwise pass for the second.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(CreateFileW(c.path.c_str(), c.access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

TEST(Utf16Test, ConvertsBothWaysAndRefusesMalformedText) {
  const std::string text = "data/é/中/😀";
  const auto wide = utf8ToUtf16(text);
  ASSERT_TRUE(wide);
  EXPECT_EQ(*wide, u"data/é/中/😀");
  EXPECT_EQ(utf16ToUtf8(*wide), text);

  // In order: a continuation byte with no lead, a slash encoded overlong in two and in three
  // bytes, an encoded surrogate, a code point above U+10FFFF, and a three-byte sequence cut after
  // two.
  for (const char* bad : {"\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"}) {
    EXPECT_FALSE(utf8ToUtf16(bad)) << bad;
  }
  EXPECT_FALSE(utf16ToUtf8(std::u16string(1, char16_t{0xDC00})));
  EXPECT_FALSE(utf16ToUtf8(u"a" + std::u16string(1, char16_t{0xD800})));
}

}  // namespace
