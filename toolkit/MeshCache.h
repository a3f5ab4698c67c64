#pragma once
// The process-wide model cache: each LWO2 model under "data//meshes//" is read once, keyed by
// the name hash of its file name, and lives until releaseMeshes.

#include "toolkit/Mesh.h"

#include <cstdint>
#include <map>
#include <memory>

extern std::map<std::uint32_t, std::unique_ptr<Mesh>> meshCache;
extern const char* const meshesDir;

// The model of that file name, read on first use. A model that cannot be read ends the program
// with a fatal error naming its file.
Mesh* loadMesh(const char* name);

// Deletes every cached model; the keys stay, holding null.
void releaseMeshes();
