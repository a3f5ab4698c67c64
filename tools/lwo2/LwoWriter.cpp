/*
 * Validates an Object and then serialises it as nested LWO2 chunks. encodeObject runs checkLayer
 * on the layers before the first byte is written, so the write functions can narrow counts and use
 * indices without checking again. Tags, layers and surfaces then go in order into one
 * BigEndianWriter, inside a FORM chunk that is closed last because its size covers the rest.
 * Points, polygons and surfaces refer to each other by position, so the vectors must be written in
 * their stored order.
 */
#include "tools/lwo2/LwoWriter.h"

#include <algorithm>

#include "tools/lwo2/BigEndianWriter.h"
#include "tools/toolsupport/ToolError.h"

namespace lwo2 {
namespace {

using datagen::toolFailure;

void checkLayer(const Object& object, const Layer& layer) {
  // Point and polygon indices are written with vx, which holds 24 bits.
  if (layer.points.size() > 0xFFFFFF) toolFailure("layer " + layer.name + ": too many points");
  if (layer.polygons.size() > 0xFFFFFF) toolFailure("layer " + layer.name + ": too many polygons");
  for (const Polygon& polygon : layer.polygons) {
    // The corner count shares its 16-bit field with flags in the upper six bits, which leaves ten
    // bits for the count: 1023 at most.
    if (polygon.corners.empty() || polygon.corners.size() > 1023)
      toolFailure("layer " + layer.name + ": polygon corner count out of range");
    if (polygon.surface >= object.surfaces.size())
      toolFailure("layer " + layer.name + ": polygon names no surface");
    for (uint32_t corner : polygon.corners)
      if (corner >= layer.points.size()) toolFailure("layer " + layer.name + ": bad point index");
  }
  // Normal and UV records are checked even when their map name is empty and they will not be
  // written.
  for (const NormalRecord& record : layer.normalRecords)
    if (record.point >= layer.points.size() || record.polygon >= layer.polygons.size())
      toolFailure("layer " + layer.name + ": bad normal record");
  for (const UvRecord& record : layer.uvRecords)
    if (record.point >= layer.points.size()) toolFailure("layer " + layer.name + ": bad uv record");
}

void writeVector(BigEndianWriter& out, Vec3 v) {
  out.f4(v.x);
  out.f4(v.y);
  out.f4(v.z);
}

// A PTAG chunk of the type: each polygon's index and its tag.
void writePolygonTags(BigEndianWriter& out, const Layer& layer, uint32_t longFrom, const char (&type)[5],
                      uint16_t Polygon::*tag) {
  const size_t chunk = out.beginChunk("PTAG");
  out.id4(type);
  for (size_t i = 0; i < layer.polygons.size(); ++i) {
    out.vx(static_cast<uint32_t>(i), longFrom);
    // The member pointer selects which field is the tag, so surfaces and smoothing groups share
    // this loop.
    out.u2(layer.polygons[i].*tag);
  }
  out.endChunk(chunk);
}

void writeLayer(BigEndianWriter& out, const Layer& layer, uint32_t longFrom) {
  size_t chunk = out.beginChunk("LAYR");
  out.u2(layer.number);
  out.u2(layer.flags);
  writeVector(out, layer.pivot);
  out.s0(layer.name);
  // The parent is an optional last field: without it the chunk is two bytes shorter, and the chunk
  // size tells a reader so.
  if (layer.parent) out.u2(*layer.parent);
  out.endChunk(chunk);

  chunk = out.beginChunk("PNTS");
  for (Vec3 p : layer.points) writeVector(out, p);
  out.endChunk(chunk);

  // A box needs at least one point to start from, so an empty layer gets an empty PNTS and no
  // BBOX.
  if (!layer.points.empty()) {
    Vec3 low = layer.points.front();
    Vec3 high = low;
    for (Vec3 p : layer.points) {
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    chunk = out.beginChunk("BBOX");
    writeVector(out, low);
    writeVector(out, high);
    out.endChunk(chunk);
  }

  if (!layer.uvMapName.empty()) {
    chunk = out.beginChunk("VMAP");
    out.id4("TXUV");
    // Number of floats per record: u and v here, three for the normals below.
    out.u2(2);
    out.s0(layer.uvMapName);
    for (const UvRecord& record : layer.uvRecords) {
      out.vx(record.point, longFrom);
      out.f4(record.u);
      out.f4(record.v);
    }
    out.endChunk(chunk);
  }

  // The chunks from here on hold polygons or refer to them by index, so a layer of bare points
  // ends here.
  if (layer.polygons.empty()) return;

  chunk = out.beginChunk("POLS");
  out.id4("FACE");
  for (const Polygon& polygon : layer.polygons) {
    out.u2(static_cast<uint16_t>(polygon.corners.size()));
    for (uint32_t corner : polygon.corners) out.vx(corner, longFrom);
  }
  out.endChunk(chunk);

  // PTAG and VMAD apply to the POLS chunk before them, so they must follow it. The surface number
  // doubles as the tag index because TAGS lists the surface names in the same order.
  writePolygonTags(out, layer, longFrom, "SURF", &Polygon::surface);
  if (layer.writeSmoothingGroups) writePolygonTags(out, layer, longFrom, "SMGP", &Polygon::smoothingGroup);

  if (!layer.normalMapName.empty()) {
    chunk = out.beginChunk("VMAD");
    out.id4("NORM");
    out.u2(3);
    out.s0(layer.normalMapName);
    for (const NormalRecord& record : layer.normalRecords) {
      out.vx(record.point, longFrom);
      out.vx(record.polygon, longFrom);
      writeVector(out, record.normal);
    }
    out.endChunk(chunk);
  }
}

void writeSurface(BigEndianWriter& out, const Surface& surface) {
  size_t chunk = out.beginChunk("SURF");
  out.s0(surface.name);
  // The second string names a parent surface; empty means there is none.
  out.s0("");
  size_t sub = out.beginSubchunk("COLR");
  writeVector(out, surface.color);
  out.u2(0);  // no envelope
  out.endSubchunk(sub);
  sub = out.beginSubchunk("DIFF");
  out.f4(surface.diffuse);
  out.u2(0);
  out.endSubchunk(sub);
  if (surface.smoothingAngle > 0.0f) {
    sub = out.beginSubchunk("SMAN");
    out.f4(surface.smoothingAngle);
    out.endSubchunk(sub);
  }
  out.endChunk(chunk);
}

}  // namespace

std::vector<uint8_t> encodeObject(const Object& object) {
  // Polygons store their surface as a 16-bit index, and checkLayer needs at least one surface for
  // a polygon to name.
  if (object.surfaces.empty() || object.surfaces.size() > 0xFFFF)
    toolFailure("an object needs 1 to 65535 surfaces");
  for (const Layer& layer : object.layers) checkLayer(object, layer);

  BigEndianWriter out;
  size_t form = out.beginChunk("FORM");
  out.id4("LWO2");
  if (!object.description.empty()) {
    size_t chunk = out.beginChunk("DESC");
    out.s0(object.description);
    out.endChunk(chunk);
  }
  size_t chunk = out.beginChunk("TAGS");
  for (const Surface& surface : object.surfaces) out.s0(surface.name);
  out.endChunk(chunk);
  for (const Layer& layer : object.layers) writeLayer(out, layer, object.longIndexFrom);
  for (const Surface& surface : object.surfaces) writeSurface(out, surface);
  out.endChunk(form);
  return out.take();
}

}  // namespace lwo2
