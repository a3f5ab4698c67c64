#pragma once
// HLSL to a stage blob.

#include "engine/ShaderBlob.h"

#include <memory>

// Compiles the entry point of the text for the profile ("vs_5_0", "vs_4_0", ...). The compiler's
// diagnostics are logged as "Fatal error: <text>" whenever there are any, also on success; a
// failure also logs "Fatal error: Shader compilation fail" and gives null.
std::unique_ptr<ShaderBlob> compileShader(ShaderStageKind stage, const char* profile, const char* source, const char* entryPoint);
