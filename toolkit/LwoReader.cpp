/*
 * Parses an LWO2 file held in memory into a Mesh. readLwoData checks the file header, then walks
 * the chunks in file order and gives each known one to a reader that fills the mesh or the current
 * layer. Indices in a chunk count from the latest points, polygons or tags, so the walk carries
 * base offsets that the readers add. The first fault is logged with its file offset and the whole
 * mesh is dropped. Surfaces and normals are worked out only after the last chunk.
 */
#include "toolkit/LwoReader.h"

#include "engine/File.h"
#include "engine/Log.h"
#include "toolkit/DataFile.h"

#include <string>

namespace {

constexpr std::uint32_t kForm = lwoId("FORM");
constexpr std::uint32_t kLwo2 = lwoId("LWO2");
constexpr std::uint32_t kLayr = lwoId("LAYR");
constexpr std::uint32_t kTags = lwoId("TAGS");
constexpr std::uint32_t kPnts = lwoId("PNTS");
constexpr std::uint32_t kBbox = lwoId("BBOX");
constexpr std::uint32_t kPols = lwoId("POLS");
constexpr std::uint32_t kPtag = lwoId("PTAG");
constexpr std::uint32_t kVmad = lwoId("VMAD");
constexpr std::uint32_t kVmap = lwoId("VMAP");
constexpr std::uint32_t kSurf = lwoId("SURF");
constexpr std::uint32_t kSmgp = lwoId("SMGP");
constexpr std::uint32_t kPart = lwoId("PART");
constexpr std::uint32_t kNorm = lwoId("NORM");
constexpr std::uint32_t kSman = lwoId("SMAN");

// The four characters of an id, with anything unprintable shown as '?'.
std::string idText(std::uint32_t id) {
  std::string text(4, '?');
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>(id >> (24 - 8 * i));
    // Bytes from 0x80 up fail this test whether char is signed (negative) or unsigned (above
    // 0x7F).
    if (c >= 0x20 && c < 0x7F) text[static_cast<std::size_t>(i)] = c;
  }
  return text;
}

void logMalformed(const char* name, const std::string& what, std::size_t offset, const char* reason) {
  logLine("Malformed LWO2 file <%s>: %s at offset %zu (%s)", name, what.c_str(), offset, reason);
}

void readVec12(ByteCursor& data, float* to) {
  for (int i = 0; i < 3; ++i) to[i] = data.f32be();
}

// Walks the polygon records of a POLS chunk after its type, counting polygons and corners.
bool countLwoPolygons(LwoChunk& chunk, std::size_t& polygonCount, std::size_t& cornerCount) {
  while (chunk.ok() && !chunk.atEnd()) {
    // The low ten bits hold the corner count, at most 1023; the upper six are flags. A count of 0
    // still makes a polygon.
    const std::uint32_t count = chunk.data().u16be() & 0x3FFu;
    for (std::uint32_t c = 0; c < count; ++c) chunk.vx();
    ++polygonCount;
    cornerCount += count;
  }
  return chunk.ok();
}

}  // namespace

std::unique_ptr<MeshLayer> readLwoLayer(LwoChunk& chunk) {
  auto layer = std::make_unique<MeshLayer>();
  ByteCursor& data = chunk.data();
  layer->number = data.u16be();
  layer->flags = data.u16be();
  readVec12(data, layer->pivot);
  layer->name = chunk.s0();
  // The parent field is optional: a chunk that ends after the name yields kNoParent and no fault.
  layer->parent = data.has(2) ? data.u16be() : MeshLayer::kNoParent;
  if (!chunk.ok()) return nullptr;
  return layer;
}

bool readLwoTags(LwoChunk& chunk, Mesh& mesh) {
  while (chunk.ok() && !chunk.atEnd()) {
    std::string tag = chunk.s0();
    if (chunk.ok()) mesh.tags.push_back(std::move(tag));
  }
  return chunk.ok();
}

bool readLwoPoints(LwoChunk& chunk, MeshLayer& layer) {
  ByteCursor& data = chunk.data();
  // Twelve bytes make a point, and a shorter rest is left unread: 40 bytes give 3 points and 4
  // ignored bytes. New points are added after those the layer already has.
  const std::size_t count = data.size() / 12;
  layer.points.reserve(layer.points.size() + count);
  for (std::size_t i = 0; i < count; ++i) {
    MeshPoint point;
    point.x = data.f32be();
    point.y = data.f32be();
    point.z = data.f32be();
    layer.points.push_back(std::move(point));
  }
  return chunk.ok();
}

bool readLwoBoundingBox(LwoChunk& chunk, MeshLayer& layer) {
  ByteCursor& data = chunk.data();
  // A box shorter than its six floats is ignored.
  if (!data.has(24)) return true;
  for (float& value : layer.boundingBox) value = data.f32be();
  return chunk.ok();
}

bool readLwoPolygons(LwoChunk& chunk, MeshLayer& layer, std::size_t pointBase) {
  const std::uint32_t type = chunk.data().u32be();
  // The copy has its own cursor, so counting leaves the original at the first polygon record.
  LwoChunk scan = chunk;
  std::size_t polygonCount = 0, cornerCount = 0;
  if (!countLwoPolygons(scan, polygonCount, cornerCount)) {
    // Hands the scan's state to the caller, who reads the fault and its offset from chunk.
    chunk = scan;
    return false;
  }
  std::size_t polygonIndex = layer.polygons.size();
  std::size_t cornerIndex = layer.corners.size();
  // All room is made before filling, because each polygon keeps a raw pointer into layer.corners
  // that a later reallocation would leave dangling. The loop reads the same records as the scan,
  // so it fills exactly the added entries.
  layer.growPolygons(polygonCount, cornerCount);
  ByteCursor& data = chunk.data();
  while (chunk.ok() && !chunk.atEnd()) {
    const std::uint16_t word = data.u16be();
    MeshPolygon& polygon = layer.polygons[polygonIndex++];
    polygon.type = type;
    // A word of 0x0403 splits into flags 0x0400 and 3 corners.
    polygon.flags = word & 0xFC00u;
    polygon.cornerCount = word & 0x3FF;
    polygon.corners = layer.corners.data() + cornerIndex;
    for (std::int32_t c = 0; c < polygon.cornerCount; ++c) {
      const std::size_t at = data.offset();
      // Indices count from the latest PNTS chunk: with pointBase 100, a stored 5 means point 105
      // of the layer.
      const std::size_t point = chunk.vx() + pointBase;
      if (point >= layer.points.size()) return chunk.fail("point index out of range", at);
      layer.corners[cornerIndex++].point = static_cast<std::int32_t>(point);
    }
  }
  return chunk.ok();
}

bool readLwoPolygonTags(LwoChunk& chunk, MeshLayer& layer, std::size_t polygonBase, std::size_t tagBase,
                        std::size_t tagCount) {
  ByteCursor& data = chunk.data();
  const std::uint32_t type = data.u32be();
  // Tag types other than these three are accepted and left unread.
  if (type != kSurf && type != kSmgp && type != kPart) return chunk.ok();
  while (chunk.ok() && !chunk.atEnd()) {
    const std::size_t at = data.offset();
    const std::size_t polygonIndex = chunk.vx() + polygonBase;
    const std::size_t tag = data.u16be() + tagBase;
    // Checked before the ranges, so that a record cut off by the chunk's end is reported as
    // truncated and not as a bad index.
    if (!chunk.ok()) break;
    if (polygonIndex >= layer.polygons.size()) return chunk.fail("polygon index out of range", at);
    MeshPolygon& polygon = layer.polygons[polygonIndex];
    if (type == kSurf) {
      // Only surface tags index the tag list; for the other two types the number itself is stored,
      // with tagBase added.
      if (tag >= tagCount) return chunk.fail("tag index out of range", at);
      polygon.tag = static_cast<std::uint32_t>(tag);
    } else if (type == kSmgp) {
      polygon.smoothingGroup = static_cast<std::int32_t>(tag);
    } else {
      polygon.part = static_cast<std::int32_t>(tag);
    }
  }
  return chunk.ok();
}

bool readLwoNormalMap(LwoChunk& chunk, MeshLayer& layer, std::size_t pointBase, std::size_t polygonBase) {
  ByteCursor& data = chunk.data();
  // Vertex maps of other types are ignored without a fault.
  if (data.u32be() != kNorm) return chunk.ok();
  const std::size_t at = data.offset();
  const std::uint16_t dimension = data.u16be();
  if (chunk.ok() && dimension != 3) return chunk.fail("normal map dimension is not 3", at);
  // The map's name is read only to move past it.
  chunk.s0();
  std::vector<MeshNormalRecord> records;
  while (chunk.ok() && !chunk.atEnd()) {
    const std::size_t recordAt = data.offset();
    MeshNormalRecord record;
    const std::size_t point = chunk.vx() + pointBase;
    const std::size_t polygon = chunk.vx() + polygonBase;
    readVec12(data, record.normal);
    if (!chunk.ok()) break;
    if (point >= layer.points.size()) return chunk.fail("point index out of range", recordAt);
    if (polygon >= layer.polygons.size()) return chunk.fail("polygon index out of range", recordAt);
    record.point = static_cast<std::int32_t>(point);
    record.polygon = static_cast<std::int32_t>(polygon);
    records.push_back(record);
  }
  // A map joins the layer only when every record was read, so a failed chunk leaves no partial map
  // behind.
  if (!chunk.ok()) return false;
  layer.normalMaps.push_back(std::move(records));
  return true;
}

bool skipLwoVertexMap(LwoChunk& chunk) {
  // Reads the type, dimension and name only to check that they fit in the chunk; the values after
  // them are not looked at.
  chunk.data().u32be();
  chunk.data().u16be();
  chunk.s0();
  return chunk.ok();
}

bool readLwoSurface(LwoChunk& chunk, Mesh& mesh) {
  MeshSurface surface;
  surface.name = chunk.s0();
  surface.source = chunk.s0();
  ByteCursor& data = chunk.data();
  while (chunk.ok() && !chunk.atEnd()) {
    // Each sub-chunk starts with a four-byte id and a two-byte size; only the smoothing angle is
    // kept.
    const std::uint32_t id = data.u32be();
    const std::uint16_t size = data.u16be();
    // The smoothing angle always takes four bytes, whatever its sub-chunk size says.
    if (id == kSman) {
      surface.smoothingAngle = data.f32be();
    } else {
      data.skip(size);
    }
  }
  if (!chunk.ok()) return false;
  mesh.surfaces.push_back(std::move(surface));
  return true;
}

std::unique_ptr<Mesh> readLwoFile(const char* path) {
  std::vector<std::uint8_t> bytes;
  if (!readDataFile(path, bytes)) return nullptr;
  return readLwoData(path, bytes.data(), bytes.size());
}

std::unique_ptr<Mesh> readLwoData(const char* name, const std::uint8_t* bytes, std::size_t size) {
  // Whole files come in one read, which bounds every count and index to 31 bits.
  if (size >= kMaxFileRead) {
    logLine("File too large <%s>", name);
    return nullptr;
  }
  ByteCursor file(bytes, size);
  const std::uint32_t form = file.u32be();
  // The size stored in the FORM header is not used; the walk is bounded by the bytes actually
  // given.
  file.skip(4);
  const std::uint32_t type = file.u32be();
  if (!file.ok() || form != kForm || type != kLwo2) {
    logText("Wrong file type! <%s>\n", name);
    return nullptr;
  }

  auto mesh = std::make_unique<Mesh>();
  // Receives whatever comes before a LAYR chunk, and joins the mesh only if the file has no such
  // chunk.
  auto defaultLayer = std::make_unique<MeshLayer>();
  MeshLayer* layer = defaultLayer.get();
  std::size_t pointBase = 0, polygonBase = 0, tagBase = 0;
  while (!file.atEnd()) {
    const std::size_t at = file.offset();
    if (!file.has(8)) {
      logMalformed(name, "chunk header", at, "truncated");
      return nullptr;
    }
    const std::uint32_t id = file.u32be();
    const std::uint32_t chunkSize = file.u32be();
    // Tested before the sub-cursor is made, so a chunk never extends past the file's data.
    if (!file.has(chunkSize)) {
      logMalformed(name, "chunk " + idText(id), at, "size past the end of the file");
      return nullptr;
    }
    // The data starts after the 8-byte header: a chunk at offset 12 has its data at 20, and faults
    // are reported from there.
    LwoChunk chunk(id, file.sub(chunkSize), at + 8);
    bool good = true;
    switch (id) {
      case kLayr:
        if (auto next = readLwoLayer(chunk)) {
          // The raw pointer outlives the move below, which transfers ownership without moving the
          // layer itself.
          layer = next.get();
          mesh->layers.push_back(std::move(next));
          // The new layer has no points yet, so its indices start again at 0.
          pointBase = 0;
        } else {
          good = false;
        }
        break;
      case kTags:
        // Bases are taken before the reader appends, so they mark the first new entry. With 4 tags
        // already present, tag 0 of this chunk becomes tag 4.
        tagBase = mesh->tags.size();
        good = readLwoTags(chunk, *mesh);
        break;
      case kPnts:
        pointBase = layer->points.size();
        good = readLwoPoints(chunk, *layer);
        break;
      case kBbox:
        good = readLwoBoundingBox(chunk, *layer);
        break;
      case kPols:
        polygonBase = layer->polygons.size();
        good = readLwoPolygons(chunk, *layer, pointBase);
        break;
      case kPtag:
        good = readLwoPolygonTags(chunk, *layer, polygonBase, tagBase, mesh->tags.size());
        break;
      case kVmad:
        good = readLwoNormalMap(chunk, *layer, pointBase, polygonBase);
        break;
      case kVmap:
        good = skipLwoVertexMap(chunk);
        break;
      case kSurf:
        good = readLwoSurface(chunk, *mesh);
        break;
      // Unknown chunks are passed over whole, since their bytes already went to the sub-cursor.
      default:
        break;
    }
    if (!good) {
      logMalformed(name, "chunk " + idText(id), chunk.faultOffset(), chunk.fault());
      return nullptr;
    }
  }

  if (mesh->layers.empty()) mesh->layers.push_back(std::move(defaultLayer));
  std::size_t withoutSurface = 0;
  for (const std::unique_ptr<MeshLayer>& each : mesh->layers) {
    // Waits until the whole file is read, since a SURF chunk may follow the polygons that name it.
    // The file's own normal maps are applied last, after the computed corner normals.
    withoutSurface += mesh->resolveSurfaces(*each);
    each->buildPointPolygonLists();
    each->computeFaceNormals();
    each->computeCornerNormals();
    each->applyNormalMaps();
  }
  // Polygons without a surface are only reported; the mesh is still returned.
  if (withoutSurface > 0) logLine("LWO2 file <%s>: %zu polygons name no surface", name, withoutSurface);
  return mesh;
}
