/*
 * Gives a test an emptied working directory named after its suite and name, so relative paths
 * resolve to files the test wrote itself, and captures stderr as its log. SetUp remembers the old
 * working directory and TearDown goes back to it.
 */
#include "tests/toolkit/DataDirFixture.h"

#include "engine/Subsystem.h"

#include <fstream>

void DataDirFixture::SetUp() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path dir =
      std::filesystem::path(HALVANE_BINARY_DIR) / "toolkit-data" / test->test_suite_name() / test->name();
  // Files left by an earlier run would otherwise still be found by the test.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  kestrix::Subsystem::setGlobalLevel(0x7f);
}

void DataDirFixture::TearDown() {
  // GoogleTest allows one stderr capture at a time, so one left open would abort the next
  // startLog.
  if (capturing_) stopLog();
  kestrix::Subsystem::setGlobalLevel(0);
  std::filesystem::current_path(previous_);
}

void DataDirFixture::writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path file(path);
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void DataDirFixture::writeFile(const std::string& path, const std::string& text) {
  writeFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void DataDirFixture::startLog() {
  ::testing::internal::CaptureStderr();
  capturing_ = true;
}

std::string DataDirFixture::stopLog() {
  capturing_ = false;
  return ::testing::internal::GetCapturedStderr();
}

int DataDirFixture::count(const std::string& log, const std::string& text) {
  int found = 0;
  // Resumes behind each match, so "aa" occurs twice in "aaaa"; text must not be empty, or the
  // search would never advance.
  for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++found;
  return found;
}
