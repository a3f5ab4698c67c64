#pragma once
// An RGBA8 texture read back as an image file's pixels, alpha set to opaque.

#include "engine/Adapter.h"
#include "engine/GpuResource.h"
#include "tools/toolsupport/PngFile.h"

// Ends the tool with a message naming what when the texture cannot be read back.
datagen::RgbaImage readOpaqueImage(Adapter* adapter, GpuResource* texture, const char* what);
