/*
 * Builds LWO2 files in memory from chained calls. LwoBytes appends big-endian fields to a byte
 * vector, and each LwoWriter builder fills a local LwoBytes and passes it to chunk(), which frames
 * it with an id and a size. Chunks are stored in call order, so callers decide which layer, points
 * or polygons a later chunk refers to. The FORM header is added only when file() is called, so a
 * writer can be copied and extended at any point.
 */
#include "tests/toolkit/LwoFixture.h"

#include <cstring>
#include <fstream>

// Copies exactly four characters without a terminator, so text must have at least four.
LwoBytes& LwoBytes::id(const char* text) {
  bytes_.insert(bytes_.end(), text, text + 4);
  return *this;
}

// Bits above the low 16 are dropped, which u4 relies on for its two halves.
LwoBytes& LwoBytes::u2(std::uint32_t value) {
  bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
  bytes_.push_back(static_cast<std::uint8_t>(value));
  return *this;
}

LwoBytes& LwoBytes::u4(std::uint32_t value) {
  u2(value >> 16);
  return u2(value & 0xFFFF);
}

LwoBytes& LwoBytes::f4(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return u4(bits);
}

LwoBytes& LwoBytes::vec12(float x, float y, float z) {
  return f4(x).f4(y).f4(z);
}

// The index must fit 24 bits, as the top byte holds the 0xFF marker. For example, 0xFF00 becomes
// FF 00 FF 00, and a wide 5 becomes FF 00 00 05.
LwoBytes& LwoBytes::vx(std::uint32_t index, bool wide) {
  if (!wide && index < 0xFF00) return u2(index);
  return u4(0xFF000000u | index);
}

// The terminator is followed by a second zero when needed to reach an even length: "a" takes 2
// bytes, "uv" takes 4 and an empty string takes 2.
LwoBytes& LwoBytes::s0(const std::string& text) {
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  bytes_.push_back(0);
  if ((text.size() + 1) % 2 != 0) bytes_.push_back(0);
  return *this;
}

LwoBytes& LwoBytes::raw(const std::vector<std::uint8_t>& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

LwoWriter& LwoWriter::chunk(const char* id, const LwoBytes& data) {
  return chunkWithSize(id, static_cast<std::uint32_t>(data.bytes().size()), data);
}

// The size is written as given, even when it disagrees with the data, and no pad byte is added
// after odd data. Tests use both to build malformed files.
LwoWriter& LwoWriter::chunkWithSize(const char* id, std::uint32_t size, const LwoBytes& data) {
  chunks_.id(id).u4(size).raw(data.bytes());
  return *this;
}

LwoWriter& LwoWriter::layer(std::uint16_t number, const std::string& name, int parent) {
  LwoBytes data;
  data.u2(number).u2(0).vec12(0, 0, 0).s0(name);
  // Zero is a real parent number, so only a negative value leaves the field out.
  if (parent >= 0) data.u2(static_cast<std::uint32_t>(parent));
  return chunk("LAYR", data);
}

LwoWriter& LwoWriter::tags(std::initializer_list<std::string> names) {
  LwoBytes data;
  for (const std::string& name : names) data.s0(name);
  return chunk("TAGS", data);
}

LwoWriter& LwoWriter::points(std::initializer_list<std::array<float, 3>> positions) {
  LwoBytes data;
  for (const auto& p : positions) data.vec12(p[0], p[1], p[2]);
  return chunk("PNTS", data);
}

LwoWriter& LwoWriter::polygons(const std::vector<LwoPolygon>& polygons, bool wide) {
  LwoBytes data;
  data.id("FACE");
  for (const LwoPolygon& polygon : polygons) {
    data.u2(static_cast<std::uint32_t>(polygon.size()));
    for (std::uint32_t point : polygon) data.vx(point, wide);
  }
  return chunk("POLS", data);
}

LwoWriter& LwoWriter::polygonTags(const char* type, const std::vector<std::array<std::uint32_t, 2>>& pairs,
                                  bool wide) {
  LwoBytes data;
  data.id(type);
  // Only the polygon index has a wide form; the tag stays two bytes.
  for (const auto& pair : pairs) data.vx(pair[0], wide).u2(pair[1]);
  return chunk("PTAG", data);
}

LwoWriter& LwoWriter::surface(const std::string& name, float smoothingAngle) {
  LwoBytes data;
  data.s0(name).s0("");
  // Sub-chunk sizes are two bytes, unlike the four of a chunk. The 14 covers three floats and a
  // two-byte index.
  data.id("COLR").u2(14).vec12(0.5f, 0.5f, 0.5f).u2(0);
  if (smoothingAngle >= 0) data.id("SMAN").u2(4).f4(smoothingAngle);
  return chunk("SURF", data);
}

LwoWriter& LwoWriter::normalMap(const std::vector<NormalRecord>& records, bool wide, std::uint16_t dimension) {
  LwoBytes data;
  data.id("NORM").u2(dimension).s0("normals");
  // Three floats are written whatever dimension says, so another dimension changes just the header
  // field.
  for (const NormalRecord& r : records) data.vx(r.point, wide).vx(r.polygon, wide).vec12(r.x, r.y, r.z);
  return chunk("VMAD", data);
}

std::vector<std::uint8_t> LwoWriter::file() const {
  LwoBytes whole;
  // The form size leaves out its own 8-byte header but counts "LWO2", so an empty writer gives 12
  // bytes with a size of 4.
  whole.id("FORM").u4(static_cast<std::uint32_t>(4 + chunks_.bytes().size())).id("LWO2").raw(chunks_.bytes());
  return whole.bytes();
}

void LwoWriter::save(const std::string& path) const {
  const std::vector<std::uint8_t> bytes = file();
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
