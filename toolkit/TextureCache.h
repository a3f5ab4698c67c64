#pragma once
// The process-wide texture cache: textures under "data//textures//" are decoded and created
// once, keyed by the name hash of the bare file name, and live until releaseTextures. DDS files
// load through loadTexture, other images (PNG) through loadImageTexture; both share the cache.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class Adapter;
class GpuResource;

extern std::map<std::uint32_t, std::unique_ptr<GpuResource>> textureCache;
extern const std::u16string texturesDir;

// The cached texture of that name, else decoded, created and cached after the line
// "LOAD TEXTURE: <name>" on the standard output. A file that cannot be decoded or made into a
// texture ends the program with a fatal error naming it and the reason.
GpuResource* loadTexture(Adapter* adapter, const char* name);
GpuResource* loadImageTexture(Adapter* adapter, const char* name);

// Deletes every cached texture in key order; the keys stay, holding null.
void releaseTextures();
