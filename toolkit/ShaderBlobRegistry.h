#pragma once
// The process-wide registry of shader stage bytecode, keyed by program name followed by entry
// point ("base" + "mainVS" = "basemainVS"). A stage file is read from "data//binShaders//" once
// however many programs use it; the registry owns the blobs until releaseShaderBlobs.

#include "engine/ShaderBlob.h"

#include <map>
#include <memory>
#include <string>

// An entry may hold null after its blob was released or a recompilation failed.
extern std::map<std::string, std::unique_ptr<ShaderBlob>> shaderBlobRegistry;
extern const char* const binShadersDir;
extern const char* const shadersDir;

// "data//binShaders//" + key + the stage's extension (".vs", ".hs", ".ds", ".gs", ".ps"; none
// for another stage).
std::string shaderStageFilePath(ShaderStageKind stage, const std::string& key);

// The registered blob, or null.
ShaderBlob* findShaderBlob(const std::string& key);

// The registered blob, else the one read from the stage file and registered; null (after a log
// line naming the file) when the file is missing, empty, unreadable or not bytecode of that
// stage. A registered blob of another stage is a programming error.
ShaderBlob* loadShaderBlob(ShaderStageKind stage, const std::string& key);

// Frees the key's blob, compiles the entry point of the text for the stage's "_5_0" profile and
// registers the result when compilation succeeds.
ShaderBlob* compileShaderBlob(ShaderStageKind stage, const std::string& key, const char* text, const char* entry);

// Frees every blob; the entries stay, holding null.
void releaseShaderBlobs();
