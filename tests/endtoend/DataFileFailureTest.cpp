// The real program, started on a copy of the data with one scene's file missing or damaged:
// it stops before the first frame with one fatal line naming the file, and the sanitizers have
// nothing to report on the way out.

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A program that has not stopped by then has gone on to play.
constexpr int kStartupLimitSeconds = 60;

// A case's folder must be one of these names; with any other, prepareRun would link everything
// whole and damage nothing.
const char* const kDataFolders[] = {"binShaders", "shaders", "meshes", "textures", "music"};

// Missing leaves the file out of the run's folder; Truncated puts its first third there as a real
// file.
enum class Damage { Missing, Truncated };

// One damaged file and the text expected on stderr. The message is matched as a substring, so a
// case may give the whole path with its doubled slashes or just the file name.
struct DataCase {
  const char* folder;
  const char* file;
  Damage damage;
  const char* message;  // the fatal line names the file this way
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DataCase. A failing case then prints as "gate3.lwo missing" and not as raw bytes.
void PrintTo(const DataCase& c, std::ostream* out) {
  *out << c.file << (c.damage == Damage::Missing ? " missing" : " truncated");
}

// Gives an empty string when the file can't be opened, so a run that wrote no output fails in the
// test's own checks.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The data folders linked from the source tree into the folder, but the case's folder made of
// links to each file except the damaged one.
void prepareRun(const DataCase& c, const fs::path& dir) {
  // The links store this path as it is given, so it has to be absolute: a relative one would be
  // resolved from the scratch folder.
  const fs::path source = fs::path(HALVANE_SOURCE_DIR) / "data";
  fs::create_directories(dir / "data");
  for (const char* folder : kDataFolders) {
    // The std::string makes this compare the text; two plain char pointers would compare
    // addresses.
    if (std::string(folder) != c.folder) {
      fs::create_directory_symlink(source / folder, dir / "data" / folder);
      continue;
    }
    // A real directory, not a link: writing the truncated file through a linked folder would
    // overwrite the one in the source tree.
    fs::create_directory(dir / "data" / folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(source / folder)) {
      if (entry.path().filename() != c.file) fs::create_symlink(entry.path(), dir / "data" / folder / entry.path().filename());
    }
    if (c.damage == Damage::Truncated) {
      // Integer division: a file of 1000 bytes keeps its first 333. The file still exists and
      // opens, so the failure has to come from reading its contents.
      const std::string whole = readText(source / folder / c.file);
      std::ofstream(dir / "data" / folder / c.file, std::ios::binary) << whole.substr(0, whole.size() / 3);
    }
  }
  // The program is started from this directory, where it picks up these settings; a small window
  // keeps start-up cheap.
  std::ofstream(dir / "config.ini") << "width 64\nheight 64\nfullscreen 0\nvsync 0\n";
}

// status is the raw wait status from std::system, not the exit code: on Linux an exit code of 1
// arrives as 256, hence the WIFEXITED and WEXITSTATUS macros.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program to its end with no display or sound device needed. std::system waits for the
// shell, so both output files are complete when they are read.
Outcome runProgram(const fs::path& dir) {
  const std::string command = "cd '" + dir.string() +
                              "' && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout " +
                              std::to_string(kStartupLimitSeconds) + " '" HALVANE_BINARY_DIR
                              "/halvane' > out.txt 2> err.txt";
  Outcome outcome;
  outcome.status = std::system(command.c_str());
  outcome.out = readText(dir / "out.txt");
  outcome.err = readText(dir / "err.txt");
  return outcome;
}

class DataFileFailure : public testing::TestWithParam<DataCase> {};

TEST_P(DataFileFailure, StopsBeforeTheFirstFrameNamingTheFile) {
  const DataCase& c = GetParam();
  const ScratchFolder folder;
  prepareRun(c, folder.path());
  const Outcome outcome = runProgram(folder.path());
  ASSERT_TRUE(WIFEXITED(outcome.status)) << outcome.err;
  // timeout exits with 124 when the limit is reached, so a program that ignored the damage and
  // went on playing is not mistaken for one that stopped with EXIT_FAILURE, which is 1.
  EXPECT_EQ(WEXITSTATUS(outcome.status), EXIT_FAILURE) << outcome.err;
  EXPECT_NE(outcome.err.find(std::string("Fatal error: ")), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
  // The first section begins on the first frame: no frame ran.
  EXPECT_EQ(outcome.out.find("Helm + Tunel"), std::string::npos) << outcome.out;
  // The exit code alone can't show these: AddressSanitizer also exits with 1 by default, and the
  // undefined-behaviour sanitizer by default prints "runtime error" and carries on.
  for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error"})
    EXPECT_EQ(outcome.err.find(report), std::string::npos) << outcome.err;
}

INSTANTIATE_TEST_SUITE_P(
    EveryScene, DataFileFailure,
    testing::Values(
        DataCase{"binShaders", "gbufferKaleidoscopePS.ps", Damage::Missing, "data//binShaders//gbufferKaleidoscopePS.ps"},
        DataCase{"binShaders", "glassMatPS.ps", Damage::Truncated, "glassMatPS.ps"},
        DataCase{"binShaders", "gbufferKaleidoscopeInstancedVS.vs", Damage::Missing,
                 "data//binShaders//gbufferKaleidoscopeInstancedVS.vs"},
        DataCase{"binShaders", "gpuMCMatmainGS.gs", Damage::Truncated, "gpuMCMatmainGS.gs"},
        DataCase{"binShaders", "jalousiesGBufferGS.gs", Damage::Missing, "data//binShaders//jalousiesGBufferGS.gs"},
        DataCase{"binShaders", "gbufferNormalOffsetVS.vs", Damage::Truncated, "gbufferNormalOffsetVS.vs"},
        DataCase{"meshes", "gate3.lwo", Damage::Missing, "data//meshes//gate3.lwo"},
        DataCase{"meshes", "kask_separated.lwo", Damage::Truncated, "data//meshes//kask_separated.lwo"},
        DataCase{"meshes", "krysztaly.lwo", Damage::Truncated, "data//meshes//krysztaly.lwo"},
        DataCase{"meshes", "obelisk.lwo", Damage::Missing, "data//meshes//obelisk.lwo"},
        DataCase{"meshes", "blobotron3.lwo", Damage::Truncated, "data//meshes//blobotron3.lwo"},
        DataCase{"meshes", "art_deco_body_med_vertexmap.lwo", Damage::Missing, "data//meshes//art_deco_body_med_vertexmap.lwo"},
        DataCase{"meshes", "art_deco_body_med_quads.lwo", Damage::Truncated, "data//meshes//art_deco_body_med_quads.lwo"},
        DataCase{"meshes", "tet-v5_calibrated.lwo", Damage::Truncated, "data//meshes//tet-v5_calibrated.lwo"},
        DataCase{"textures", "blue1024_nohdr.dds", Damage::Missing, "blue1024_nohdr.dds"},
        DataCase{"textures", "blue1024_nohdr.dds", Damage::Truncated, "blue1024_nohdr.dds"}),
    [](const testing::TestParamInfo<DataCase>& info) {
      // GoogleTest accepts only letters, digits and underscores here, so "tet-v5_calibrated.lwo"
      // becomes "tet_v5_calibrated_lwo_truncated".
      std::string name = info.param.file;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      // Names must be unique, and blue1024_nohdr.dds is used by two cases that differ only in this
      // suffix.
      return name + (info.param.damage == Damage::Missing ? "_missing" : "_truncated");
    });

}  // namespace
