#pragma once
// The programs of data/shaders as the build bakes them: each <program>.hlsl with the entries its
// "// entries:" line names, and the stage file of each entry under data/binShaders.

#include "platform/ShaderBytecode.h"

#include <filesystem>
#include <string>
#include <vector>

struct BakedStage {
  std::string entry;
  shader_bytecode::Stage stage;
  std::filesystem::path file;
};

struct BakedProgram {
  std::string name;
  bool hasManifest = false;
  std::vector<BakedStage> stages;  // in manifest order
};

// Every data/shaders/*.hlsl of the source tree, by name.
std::vector<BakedProgram> bakedPrograms();
