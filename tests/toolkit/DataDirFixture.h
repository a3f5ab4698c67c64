#pragma once
// Runs a test with a scratch folder of its own as the working directory (so that the fixed
// "data//..." paths resolve to files the test writes) and the file-handler subsystem started.
// Base is the test class to build on (a device fixture, for tests that need one).

#include "engine/Subsystem.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

template <class Base = ::testing::Test>
class DataDirFixture : public Base {
protected:
  void SetUp() override {
    Base::SetUp();
    folder_.enter();
    kestrix::Subsystem::setGlobalLevel(0x7f);
  }

  void TearDown() override {
    if (capturing_) stopLog();
    kestrix::Subsystem::setGlobalLevel(0);
    Base::TearDown();
  }

  // Writes bytes to a path relative to the test's working directory, creating folders.
  static void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static void writeFile(const std::string& path, const std::string& text) {
    writeFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
  }

  // Starts capturing the log; stopLog returns what was logged since.
  void startLog() {
    ::testing::internal::CaptureStderr();
    capturing_ = true;
  }
  std::string stopLog() {
    capturing_ = false;
    return ::testing::internal::GetCapturedStderr();
  }

  // How often text occurs in log.
  static int count(const std::string& log, const std::string& text) {
    int found = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++found;
    return found;
  }

private:
  ScratchFolder folder_;
  bool capturing_ = false;
};
