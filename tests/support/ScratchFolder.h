#pragma once
// A fresh folder for the files of the running test, under the build tree and named after the
// test (ctest runs each test in a process of its own, in parallel). It goes with all it holds
// when the object goes, unless the test has failed or HALVANE_KEEP_TEST_FILES is set in the
// environment: then it stays for a look at what the test wrote.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class ScratchFolder {
public:
  // "<build tree>/scratch-<suite>.<test>", with "-<label>" for a test's further folders.
  explicit ScratchFolder(const std::string& label = {}) : path_(pathFor(label)) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    if (!previous_.empty()) std::filesystem::current_path(previous_);
    if (::testing::Test::HasFailure() || std::getenv("HALVANE_KEEP_TEST_FILES")) return;
    std::error_code ignored;  // a folder left behind is only clutter
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A path in it, as a string.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

  // The folder is the working directory until the object goes; the one before comes back then.
  void enter() {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }

private:
  static std::filesystem::path pathFor(const std::string& label) {
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("scratch-") + test.test_suite_name() + "." + test.name();
    if (!label.empty()) name += "-" + label;
    std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests' names hold slashes
    return std::filesystem::path(HALVANE_BINARY_DIR) / name;
  }

  std::filesystem::path path_;
  std::filesystem::path previous_;
};
