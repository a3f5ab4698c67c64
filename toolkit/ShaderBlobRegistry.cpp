/*
 * Keeps shader bytecode in a process-wide map by key, filled from files or by compiling source
 * text. loadShaderBlob prefers a registered blob and otherwise reads, checks and registers the
 * file, whereas compileShaderBlob compiles on each call and replaces the entry. The map owns the
 * blobs, so a pointer handed out lasts only until its key is compiled again or releaseShaderBlobs
 * runs.
 */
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

struct StageFacts {
  ShaderStageKind kind;
  const char* name;  // extension and profile prefix; none for compute
  const char* label;
  UINT versionType;  // of the reflected shader version
};

// One row per stage ties together the file extension, the label for messages and the reflected
// type. Lookups return pointers into this table, so two rows can be compared by address.
constexpr StageFacts kStages[] = {
    {ShaderStageKind::Vertex, "vs", "vertex", D3D11_SHVER_VERTEX_SHADER},
    {ShaderStageKind::Hull, "hs", "hull", D3D11_SHVER_HULL_SHADER},
    {ShaderStageKind::Domain, "ds", "domain", D3D11_SHVER_DOMAIN_SHADER},
    {ShaderStageKind::Geometry, "gs", "geometry", D3D11_SHVER_GEOMETRY_SHADER},
    {ShaderStageKind::Pixel, "ps", "pixel", D3D11_SHVER_PIXEL_SHADER},
    {ShaderStageKind::Compute, "", "compute", D3D11_SHVER_COMPUTE_SHADER},
};

const StageFacts* factsOf(ShaderStageKind stage) {
  for (const StageFacts& facts : kStages)
    if (facts.kind == stage) return &facts;
  return nullptr;
}

const StageFacts* factsOfVersion(UINT versionType) {
  for (const StageFacts& facts : kStages)
    if (facts.versionType == versionType) return &facts;
  return nullptr;
}

// An unknown stage gives the same empty name as compute; stageBytecodeProblem asks factsOf
// directly to tell them apart.
const char* stageName(ShaderStageKind stage) {
  const StageFacts* facts = factsOf(stage);
  return facts ? facts->name : "";
}

// Why the bytes are not bytecode of that stage (empty when they are), so that a damaged file
// is refused by name instead of failing later in stage creation. The reflection logs its own
// reason for bytes that are no shader bytecode at all.
std::string stageBytecodeProblem(const std::vector<std::uint8_t>& bytes, ShaderStageKind stage) {
  const StageFacts* wanted = factsOf(stage);
  if (!wanted) return "no shader stage is asked for";
  D3D11Ref<ID3D11ShaderReflection> reflection;
  D3D11_SHADER_DESC desc{};
  // GetDesc is reached only when D3DReflect succeeded, so reflection holds an object by then.
  if (FAILED(D3DReflect(bytes.data(), bytes.size(), IID_ID3D11ShaderReflection,
                        reinterpret_cast<void**>(reflection.put()))) ||
      FAILED(reflection->GetDesc(&desc))) {
    return "not shader bytecode";
  }
  // The stage sits in the upper half of the version: 0x00010050 is type 1, a vertex shader, of
  // model 5.0.
  const StageFacts* found = factsOfVersion(D3D11_SHVER_GET_TYPE(desc.Version));
  // wanted is not null here, so an unknown type, which gives a null found, cannot match.
  if (found == wanted) return {};
  return std::string("bytecode of the ") + (found ? found->label : "unknown") + " stage, not of the " + wanted->label +
         " stage";
}

}  // namespace

// For the key "sky" the vertex stage gives "data//binShaders//sky.vs" and compute, which has no
// extension, "data//binShaders//sky".
std::string shaderStageFilePath(ShaderStageKind stage, const std::string& key) {
  const std::string name = stageName(stage);
  return binShadersDir + key + (name.empty() ? "" : "." + name);
}

ShaderBlob* findShaderBlob(const std::string& key) {
  const auto found = shaderBlobRegistry.find(key);
  // A key can be present with a null blob after a release or a failed compile; callers see that as
  // not found.
  return found == shaderBlobRegistry.end() ? nullptr : found->second.get();
}

ShaderBlob* loadShaderBlob(ShaderStageKind stage, const std::string& key) {
  if (ShaderBlob* blob = findShaderBlob(key)) {
    // The map is keyed without the stage, although the file path includes it, so two stages must
    // not share a key.
    KX_CHECK(blob->stage == stage, "registered shader blob is of another stage");
    return blob;
  }
  const std::string path = shaderStageFilePath(stage, key);
  std::vector<std::uint8_t> bytes;
  // The failing paths return before anything is registered, so the next call for the key tries the
  // file again.
  if (!readDataFile(path, bytes)) return nullptr;
  if (bytes.empty()) {
    logLine("Empty shader file <%s>", path.c_str());
    return nullptr;
  }
  if (const std::string problem = stageBytecodeProblem(bytes, stage); !problem.empty()) {
    logLine("Damaged shader file <%s>: %s", path.c_str(), problem.c_str());
    return nullptr;
  }
  auto blob = std::make_unique<ShaderBlob>();
  blob->bytes = std::move(bytes);
  blob->stage = stage;
  blob->name = path;
  return (shaderBlobRegistry[key] = std::move(blob)).get();
}

ShaderBlob* compileShaderBlob(ShaderStageKind stage, const std::string& key, const char* text, const char* entry) {
  const std::string profile = std::string(stageName(stage)) + "_5_0";
  // The old blob goes before the compile, so after a failure the key finds nothing instead of
  // outdated bytecode.
  if (const auto found = shaderBlobRegistry.find(key); found != shaderBlobRegistry.end()) found->second.reset();
  std::unique_ptr<ShaderBlob> blob = compileShader(stage, profile.c_str(), text, entry);
  if (!blob) return nullptr;
  blob->name = key;
  return (shaderBlobRegistry[key] = std::move(blob)).get();
}

void releaseShaderBlobs() {
  // The keys stay in the map with null blobs, and a later load or compile fills them again.
  for (auto& [key, blob] : shaderBlobRegistry) blob.reset();
}
