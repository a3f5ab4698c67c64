/*
 * Builds the list of shader programs the tests run over by scanning the source folder and parsing
 * each file's entries line. A stage's file path is computed from the program and entry names and
 * not checked for existence, so a missing file only shows when a test reads it. A source without
 * an entries line stays in the list with hasManifest false, which lets the test report it.
 */
#include "tests/platform/BakedShaders.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;
using shader_bytecode::Stage;

namespace {

// The manifest rules of the bake: the first line starting "// entries:", its items
// <entry>:<vs|hs|ds|gs|ps>; other items are skipped.
void readManifest(const fs::path& source, const fs::path& binaries, BakedProgram& program) {
  static const std::regex manifest(R"(^//[ \t]*entries:(.*))");
  static const std::regex item(R"(^([A-Za-z_][A-Za-z0-9_]*):(vs|hs|ds|gs|ps)$)");
  static const std::pair<const char*, Stage> stages[] = {
      {"vs", Stage::Vertex}, {"hs", Stage::Hull}, {"ds", Stage::Domain}, {"gs", Stage::Geometry}, {"ps", Stage::Pixel}};
  std::ifstream in(source);
  for (std::string line; std::getline(in, line);) {
    std::smatch found;
    if (!std::regex_search(line, found, manifest)) continue;
    program.hasManifest = true;
    std::istringstream words(found[1].str());
    for (std::string word; words >> word;) {
      std::smatch parts;
      if (!std::regex_match(word, parts, item)) continue;
      const std::string extension = parts[2].str();
      // Always finds a match, since the pattern admits just the five extensions in the table.
      const auto stage = std::find_if(std::begin(stages), std::end(stages), [&](const auto& s) { return extension == s.first; });
      // Program "sky" with the item "Main:vs" gives "skyMain.vs".
      program.stages.push_back({parts[1].str(), stage->second, binaries / (program.name + parts[1].str() + "." + extension)});
    }
    // Later entries lines are ignored.
    return;
  }
}

}  // namespace

std::vector<BakedProgram> bakedPrograms() {
  const fs::path root = HALVANE_SOURCE_DIR;
  std::vector<BakedProgram> programs;
  for (const auto& file : fs::directory_iterator(root / "data" / "shaders")) {
    if (file.path().extension() != ".hlsl") continue;
    BakedProgram program;
    program.name = file.path().stem().string();
    readManifest(file.path(), root / "data" / "binShaders", program);
    programs.push_back(std::move(program));
  }
  // Directory order is unspecified, so sorting keeps the order of the tests stable.
  std::sort(programs.begin(), programs.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return programs;
}
