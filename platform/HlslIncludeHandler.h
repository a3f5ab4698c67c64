#pragma once
// Feeds #include requests of the HLSL front end from an ID3DInclude or from the file system.

#include "platform/D3DCompiler.h"
#include "platform/GlslangShaderLang.h"

#include <map>
#include <string>

class HlslIncludeHandler final : public glslang::TShader::Includer {
public:
  // include is a caller's handler or D3D_COMPILE_STANDARD_FILE_INCLUDE.
  explicit HlslIncludeHandler(ID3DInclude* include) : include_(include) {}

  IncludeResult* includeLocal(const char* header, const char* includer, size_t depth) override;
  IncludeResult* includeSystem(const char* header, const char* includer, size_t depth) override;
  void releaseInclude(IncludeResult* result) override;

  // Whether the source asked for any file.
  bool requested() const { return requested_; }

private:
  IncludeResult* open(D3D_INCLUDE_TYPE type, const char* header, const char* includer, size_t depth);
  IncludeResult* openFile(const char* header, const char* includer);
  IncludeResult* openWithHandler(D3D_INCLUDE_TYPE type, const char* header, const char* includer);

  ID3DInclude* include_;
  std::map<std::string, const void*> openedData_;  // resolved name -> text, for parent pointers
  std::string failedLocal_;                        // a "" request that also failed as <>
  bool requested_ = false;
};
