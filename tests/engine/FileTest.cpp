/*
 * Checks how paths are converted, how files are opened and read by position, and how text files
 * are cleaned up on loading. The fixture makes a scratch folder the working directory, so the
 * tests use short relative paths. Failures are told apart by the exact log text, because opening
 * gives null for each of them.
 */
#include "engine/DiskFileHandler.h"
#include "engine/File.h"
#include "engine/Subsystem.h"
#include "platform/Win32Files.h"
#include "tests/engine/LogCapture.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs in a scratch folder of its own as the working directory, with the file subsystem started.
class FileTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(folder_.path() / "data" / "meshes");
    folder_.enter();
    kestrix::Subsystem::setGlobalLevel(0x7f);
  }
  // Runs before folder_ is destroyed, so the subsystem is stopped while the folder still exists.
  void TearDown() override { kestrix::Subsystem::setGlobalLevel(0); }
  static void write(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // caller opens the file. Binary mode keeps "\r\n" as written.
    std::ofstream(path, std::ios::binary) << bytes;
  }

  ScratchFolder folder_;
};

TEST(DiskPathTest, EverySlashBecomesABackslash) {
  EXPECT_EQ(diskPathOf("data//meshes//a.lwo"), u"data\\\\meshes\\\\a.lwo");
  EXPECT_EQ(diskPathOf("data/shaders/é.hlsl"), u"data\\shaders\\é.hlsl");
  // 0xC3 starts a two-byte UTF-8 sequence that never ends, so there is no path to give.
  EXPECT_FALSE(diskPathOf("bad\xC3"));
}

TEST_F(FileTest, OpensThroughTheDiskHandlerAndReadsWithPosition) {
  write("data/meshes/a.lwo", "FORM0123");
  LogCapture log;
  const std::unique_ptr<FileRef> ref = openFile("data//meshes//a.lwo");
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(log.text(), "Open file <data//meshes//a.lwo> for read\n");
  File& file = *ref->file;
  EXPECT_TRUE(file.open);
  EXPECT_TRUE(file.good);
  EXPECT_EQ(file.mode, FileModeRead);
  EXPECT_EQ(file.size, 8);

  char buffer[16] = {};
  EXPECT_TRUE(readFile(ref.get(), buffer, 4));
  EXPECT_EQ(std::string(buffer, 4), "FORM");
  EXPECT_EQ(file.position, 4);
  // Past the end: what is there is read, good is cleared for good.
  EXPECT_FALSE(readFile(ref.get(), buffer, 10));
  // Only 4 of the 10 bytes asked for were left, and they overwrite the start of the buffer.
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_EQ(file.position, 8);
  EXPECT_FALSE(file.good);
  EXPECT_FALSE(readFile(ref.get(), buffer, 0));
}

TEST_F(FileTest, MissingFilesAndStoppedSubsystemGiveNull) {
  {
    LogCapture log;
    EXPECT_EQ(openFile("data/none.bin"), nullptr);
    EXPECT_EQ(log.text(), "Failed to open file <data/none.bin> for read\nFile not Found <data/none.bin>\n");
  }
  {
    LogCapture log;
    // 0xFF cannot occur in UTF-8. The name fails conversion, yet it is reported just like a
    // missing file.
    EXPECT_EQ(openFile("bad\xFF.bin"), nullptr);
    EXPECT_EQ(log.text(), "Failed to open file <bad\xFF.bin> for read\nFile not Found <bad\xFF.bin>\n");
  }
  write("here.bin", "x");
  kestrix::Subsystem::setGlobalLevel(0);
  LogCapture log;
  // The file exists, but with the level at 0 no open is tried, so the "Failed to open" line is
  // absent.
  EXPECT_EQ(openFile("here.bin"), nullptr);
  EXPECT_EQ(log.text(), "File not Found <here.bin>\n");
  EXPECT_EQ(readTextFile("here.bin"), "");
}

TEST_F(FileTest, TextFilesDropCarriageReturnsBeforeLineFeedsMarksAndWhatFollowsAZero) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  // A return is dropped only directly before a line feed: "\r\r\n\r\n" keeps its first return and
  // becomes "\r\n\n". Two bytes of the three-byte UTF-8 mark are not a mark and stay as text.
  const Case cases[] = {
      {"a\r\nb\rc", "a\nb\rc"},
      {"\xEF\xBB\xBFint x;\r\n", "int x;\n"},
      {"\xEF\xBB", "\xEF\xBB"},
      {"\xFF", "\xFF"},
      {std::string("ab\0cd", 5), "ab"},
      {"end\r", "end\r"},
      {"\r\r\n\r\n", "\r\n\n"},
      {"", ""},
  };
  for (const Case& c : cases) {
    write("t.txt", c.bytes);
    EXPECT_EQ(readTextFile("t.txt"), c.text);
  }
}

TEST_F(FileTest, Utf16TextFilesAreRefused) {
  for (const char* mark : {"\xFF\xFE", "\xFE\xFF"}) {
    write("wide.txt", std::string(mark) + "a\0b\0");
    LogCapture log;
    EXPECT_EQ(readTextFile("wide.txt"), "");
    EXPECT_TRUE(log.contains("Can not handle UTF16 files <wide.txt>\n"));
  }
}

TEST_F(FileTest, AnEmptyRefClosesAndAFolderDoesNotOpen) {
  { const FileRef empty; }
  fs::create_directory("folder");
  LogCapture log;
  EXPECT_EQ(openFile("folder"), nullptr);
  EXPECT_EQ(log.text(), "Failed to open file <folder> for read\nFile not readable <folder>: access denied\n");
}

TEST(FileDeathTest, ReadsOfTwoGigabytesOrMoreAreProgrammingErrors) {
  // The handle is invalid on purpose: the size check has to end the program before any read is
  // tried.
  FileRef ref(std::make_unique<File>(File{INVALID_HANDLE_VALUE, FileModeRead, true, true, 0, 0}));
  char byte = 0;
  EXPECT_DEATH(readFile(&ref, &byte, kMaxFileRead), "file read of 2 GiB or more");
  EXPECT_DEATH(fileModeName(static_cast<FileMode>(6)), "file mode outside the table");
}

}  // namespace
