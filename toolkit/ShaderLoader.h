#pragma once
// Loading shader programs by name: each requested stage's bytecode comes from the shader-blob
// registry (compiled stage files) or, on the development path, is compiled from the program's
// HLSL source, and is attached to a Shader.

#include <memory>
#include <string>
#include <vector>

class Adapter;
class Shader;

// Entry-point names per stage; null means the stage is absent. Hull and domain are used only
// as a pair.
struct ShaderEntryPoints {
  const char* vs = nullptr;
  const char* hs = nullptr;
  const char* ds = nullptr;
  const char* gs = nullptr;
  const char* ps = nullptr;
};

// Attaches the requested stages in the order vertex, hull and domain, geometry, pixel, stopping
// at the first stage whose file cannot be loaded. True when every requested stage was attached;
// on false the stages before the failed one stay attached and the failed file is listed in
// shaderLoadFailures.
bool loadShader(const char* name, const ShaderEntryPoints& entries, Shader& shader);

// A new program of the adapter with the stages loadShader attaches to it.
std::unique_ptr<Shader> loadShaderProgram(Adapter* adapter, const char* name, const ShaderEntryPoints& entries);

// As loadShader, with every stage compiled from "data//shaders//" + name + ".hlsl"; failures are
// not listed.
bool loadShaderFromSource(const char* name, const ShaderEntryPoints& entries, Shader& shader);

// The stage files of every failed loadShader, in call order, so that start-up can stop before
// the first frame and name them.
extern std::vector<std::string> shaderLoadFailures;
