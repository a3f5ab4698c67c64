#pragma once
// HLSL to a stage blob.

#include "engine/ShaderBlob.h"

#include <memory>

// Compiles the entry point of the text for the profile ("vs_5_0", "vs_4_0", ...). The compiler's
// diagnostics are logged as "Warning: <text>" after a success, as "Error: <text>" followed by
// "Error: Shader compilation fail" after a failure, which gives null.
std::unique_ptr<ShaderBlob> compileShader(ShaderStageKind stage, const char* profile, const char* source, const char* entryPoint);
