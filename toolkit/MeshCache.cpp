/*
 * Finds a model by the hash of its name and parses the file on a miss. The cache owns the models,
 * so pointers from loadMesh die with releaseMeshes.
 */
#include "toolkit/MeshCache.h"

#include "engine/Log.h"
#include "engine/NameHash.h"
#include "toolkit/LwoReader.h"

#include <string>

std::map<std::uint32_t, std::unique_ptr<Mesh>> meshCache;
const char* const meshesDir = "data//meshes//";

Mesh* loadMesh(const char* name) {
  const std::uint32_t key = nameHash(name);
  if (auto found = meshCache.find(key); found != meshCache.end()) return found->second.get();
  const std::string path = std::string(meshesDir) + name;
  std::unique_ptr<Mesh>& entry = meshCache[key];
  entry = readLwoFile(path.c_str());
  if (!entry) kestrix::fatalError(("Could not load model <" + path + ">").c_str());
  return entry.get();
}

void releaseMeshes() {
  // loadMesh still finds these keys and returns null for them.
  for (auto& [key, mesh] : meshCache) mesh.reset();
}
