#pragma once
// Reader of LightWave LWO2 object files (IFF "FORM" of type "LWO2", big-endian) into a Mesh.
// The file is untrusted: a truncated chunk, a size past the end or an index outside the layer
// refuses the whole file with one log line naming file, chunk and offset.

#include "toolkit/LwoChunk.h"
#include "toolkit/Mesh.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The model at path (UTF-8, '/' separators), or null when it is missing, not an LWO2 file or
// malformed.
std::unique_ptr<Mesh> readLwoFile(const char* path);

// The same from file bytes in memory; name is the file named in log lines.
std::unique_ptr<Mesh> readLwoData(const char* name, const std::uint8_t* bytes, std::size_t size);

// Chunk readers. Each reads its chunk's data and returns false after recording a fault in it.
std::unique_ptr<MeshLayer> readLwoLayer(LwoChunk& chunk);
bool readLwoTags(LwoChunk& chunk, Mesh& mesh);
bool readLwoPoints(LwoChunk& chunk, MeshLayer& layer);
bool readLwoBoundingBox(LwoChunk& chunk, MeshLayer& layer);
bool readLwoPolygons(LwoChunk& chunk, MeshLayer& layer, std::size_t pointBase);
bool readLwoPolygonTags(LwoChunk& chunk, MeshLayer& layer, std::size_t polygonBase, std::size_t tagBase,
                        std::size_t tagCount);
bool readLwoNormalMap(LwoChunk& chunk, MeshLayer& layer, std::size_t pointBase, std::size_t polygonBase);
bool skipLwoVertexMap(LwoChunk& chunk);
bool readLwoSurface(LwoChunk& chunk, Mesh& mesh);
