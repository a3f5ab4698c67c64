/*
 * Turns a program name and its entry points into stages attached to a Shader. One shared routine
 * fixes the stage order and stops at the first stage without a blob. The two load paths differ
 * only in the callback that supplies blobs: one asks the registry for compiled stage files and
 * records failures, the other compiles the program's HLSL text. Both build the same registry keys.
 */
#include "toolkit/ShaderLoader.h"

#include "engine/File.h"
#include "engine/Shader.h"
#include "toolkit/ShaderBlobRegistry.h"

#include <functional>

std::vector<std::string> shaderLoadFailures;

namespace {

// Gives the blob of one stage (key = program name + entry point), or null.
using StageSource = std::function<ShaderBlob*(ShaderStageKind stage, const std::string& key, const char* entry)>;

// The loading order shared by both paths; stops with false at the first stage without a blob.
bool attachStages(const char* name, const ShaderEntryPoints& entries, Shader& shader, const StageSource& source) {
  const auto load = [&](ShaderStageKind stage, const char* entry) {
    return source(stage, std::string(name) + entry, entry);
  };
  if (entries.vs) {
    ShaderBlob* blob = load(ShaderStageKind::Vertex, entries.vs);
    if (!blob) return false;
    shader.addStage(*blob);
  }
  // A hull entry without a domain entry, or the reverse, is skipped and does not make the result
  // false.
  if (entries.hs && entries.ds) {
    // Both are loaded before either is attached.
    ShaderBlob* hull = load(ShaderStageKind::Hull, entries.hs);
    if (!hull) return false;
    ShaderBlob* domain = load(ShaderStageKind::Domain, entries.ds);
    if (!domain) return false;
    // With both blobs in hand, a failed domain load cannot leave a lone hull stage attached.
    shader.addStage(*hull);
    shader.addStage(*domain);
  }
  if (entries.gs) {
    ShaderBlob* blob = load(ShaderStageKind::Geometry, entries.gs);
    if (!blob) return false;
    shader.addStage(*blob);
  }
  if (entries.ps) {
    ShaderBlob* blob = load(ShaderStageKind::Pixel, entries.ps);
    if (!blob) return false;
    shader.addStage(*blob);
  }
  return true;
}

}  // namespace

bool loadShader(const char* name, const ShaderEntryPoints& entries, Shader& shader) {
  return attachStages(name, entries, shader, [](ShaderStageKind stage, const std::string& key, const char*) {
    ShaderBlob* blob = loadShaderBlob(stage, key);
    // For program "base" with entry "mainVS" this records "data//binShaders//basemainVS.vs".
    if (!blob) shaderLoadFailures.push_back(shaderStageFilePath(stage, key));
    return blob;
  });
}

std::unique_ptr<Shader> loadShaderProgram(Adapter* adapter, const char* name, const ShaderEntryPoints& entries) {
  auto shader = std::make_unique<Shader>(adapter);
  // The result is not passed on: a program with missing stages is still returned, and the failure
  // shows only in shaderLoadFailures.
  loadShader(name, entries, *shader);
  return shader;
}

bool loadShaderFromSource(const char* name, const ShaderEntryPoints& entries, Shader& shader) {
  const std::string text = readTextFile(std::string(shadersDir) + name + ".hlsl");
  // Capturing the text by reference is enough, because attachStages makes all its calls before it
  // returns.
  return attachStages(name, entries, shader, [&text](ShaderStageKind stage, const std::string& key, const char* entry) {
    return compileShaderBlob(stage, key, text.c_str(), entry);
  });
}
