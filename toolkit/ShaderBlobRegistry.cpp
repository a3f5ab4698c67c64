#include "toolkit/ShaderBlobRegistry.h"

#include "engine/Log.h"
#include "engine/ShaderCompile.h"
#include "platform/D3D11Ref.h"
#include "platform/D3DCompiler.h"
#include "toolkit/DataFile.h"

#include <cstdint>
#include <vector>

std::map<std::string, std::unique_ptr<ShaderBlob>> shaderBlobRegistry;
const char* const binShadersDir = "data//binShaders//";
const char* const shadersDir = "data//shaders//";

namespace {

// Extension and profile prefix by stage kind 0-4.
const char* const kStageNames[5] = {"vs", "hs", "ds", "gs", "ps"};

const char* stageName(ShaderStageKind stage) {
  const auto index = static_cast<std::uint32_t>(stage);
  return index < 5 ? kStageNames[index] : "";
}

// Whether the bytes are bytecode of that stage, so that a damaged file is refused by name
// instead of failing later in stage creation.
bool isStageBytecode(const std::vector<std::uint8_t>& bytes, ShaderStageKind stage) {
  constexpr UINT kVersionTypes[6] = {D3D11_SHVER_VERTEX_SHADER, D3D11_SHVER_HULL_SHADER,
                                     D3D11_SHVER_DOMAIN_SHADER, D3D11_SHVER_GEOMETRY_SHADER,
                                     D3D11_SHVER_PIXEL_SHADER,  D3D11_SHVER_COMPUTE_SHADER};
  const auto index = static_cast<std::uint32_t>(stage);
  D3D11Ref<ID3D11ShaderReflection> reflection;
  if (index >= 6 || FAILED(D3DReflect(bytes.data(), bytes.size(), IID_ID3D11ShaderReflection,
                                      reinterpret_cast<void**>(reflection.put())))) {
    return false;
  }
  D3D11_SHADER_DESC desc{};
  return SUCCEEDED(reflection->GetDesc(&desc)) && D3D11_SHVER_GET_TYPE(desc.Version) == kVersionTypes[index];
}

}  // namespace

std::string shaderStageFilePath(ShaderStageKind stage, const std::string& key) {
  const std::string name = stageName(stage);
  return binShadersDir + key + (name.empty() ? "" : "." + name);
}

ShaderBlob* findShaderBlob(const std::string& key) {
  const auto found = shaderBlobRegistry.find(key);
  return found == shaderBlobRegistry.end() ? nullptr : found->second.get();
}

ShaderBlob* loadShaderBlob(ShaderStageKind stage, const std::string& key) {
  if (ShaderBlob* blob = findShaderBlob(key)) {
    KX_CHECK(blob->stage == stage, "registered shader blob is of another stage");
    return blob;
  }
  const std::string path = shaderStageFilePath(stage, key);
  std::vector<std::uint8_t> bytes;
  if (!readDataFile(path, bytes)) return nullptr;
  if (bytes.empty()) {
    logLine("Empty shader file <%s>", path.c_str());
    return nullptr;
  }
  if (!isStageBytecode(bytes, stage)) {
    logLine("Damaged shader file <%s>", path.c_str());
    return nullptr;
  }
  auto blob = std::make_unique<ShaderBlob>();
  blob->bytes = std::move(bytes);
  blob->stage = stage;
  return (shaderBlobRegistry[key] = std::move(blob)).get();
}

ShaderBlob* compileShaderBlob(ShaderStageKind stage, const std::string& key, const char* text, const char* entry) {
  const std::string profile = std::string(stageName(stage)) + "_5_0";
  if (const auto found = shaderBlobRegistry.find(key); found != shaderBlobRegistry.end()) found->second.reset();
  std::unique_ptr<ShaderBlob> blob = compileShader(stage, profile.c_str(), text, entry);
  if (!blob) return nullptr;
  return (shaderBlobRegistry[key] = std::move(blob)).get();
}

void releaseShaderBlobs() {
  for (auto& [key, blob] : shaderBlobRegistry) blob.reset();
}
