#pragma once
// glslang's public interface with its HLSL front-end calls declared.

#ifndef ENABLE_HLSL
#define ENABLE_HLSL 1
#endif
#include <glslang/Public/ShaderLang.h>

