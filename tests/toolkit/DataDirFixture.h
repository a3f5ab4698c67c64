#pragma once
// Runs a test inside a fresh working directory of its own (so that the fixed "data//..." paths
// resolve to files the test writes) with the file-handler subsystem started.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class DataDirFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Writes bytes to a path relative to the test's working directory, creating folders.
  void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
  void writeFile(const std::string& path, const std::string& text);

  // Starts capturing the log; stopLog returns what was logged since.
  void startLog();
  std::string stopLog();

  // How often text occurs in log.
  static int count(const std::string& log, const std::string& text);

private:
  std::filesystem::path previous_;
  bool capturing_ = false;
};
