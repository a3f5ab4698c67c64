#pragma once
// LWO2 fixture files for tests and fuzz seeds: a small writer of big-endian fields, S0 strings,
// VX indices and chunk framing, enough to build every chunk the reader takes.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class LwoBytes {
public:
  LwoBytes& id(const char* text);
  LwoBytes& u2(std::uint32_t value);
  LwoBytes& u4(std::uint32_t value);
  LwoBytes& f4(float value);
  LwoBytes& vec12(float x, float y, float z);
  // Two bytes below 0xFF00, else (or when wide) four bytes beginning with 0xFF.
  LwoBytes& vx(std::uint32_t index, bool wide = false);
  LwoBytes& s0(const std::string& text);
  LwoBytes& raw(const std::vector<std::uint8_t>& bytes);

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
  std::vector<std::uint8_t> bytes_;
};

using LwoPolygon = std::vector<std::uint32_t>;

class LwoWriter {
public:
  // Any chunk, its size taken from the data unless given.
  LwoWriter& chunk(const char* id, const LwoBytes& data);
  LwoWriter& chunkWithSize(const char* id, std::uint32_t size, const LwoBytes& data);

  LwoWriter& layer(std::uint16_t number, const std::string& name, int parent = -1);
  LwoWriter& tags(std::initializer_list<std::string> names);
  LwoWriter& points(std::initializer_list<std::array<float, 3>> positions);
  LwoWriter& polygons(const std::vector<LwoPolygon>& polygons, bool wide = false);
  // {polygon, tag} pairs of one PTAG type ("SURF", "SMGP", "PART").
  LwoWriter& polygonTags(const char* type, const std::vector<std::array<std::uint32_t, 2>>& pairs,
                         bool wide = false);
  // A SURF chunk; a negative angle writes no SMAN.
  LwoWriter& surface(const std::string& name, float smoothingAngle = -1);
  struct NormalRecord {
    std::uint32_t point, polygon;
    float x, y, z;
  };
  LwoWriter& normalMap(const std::vector<NormalRecord>& records, bool wide = false, std::uint16_t dimension = 3);

  // The whole file: "FORM", form size, "LWO2" and the chunks.
  std::vector<std::uint8_t> file() const;
  // Writes file() to path.
  void save(const std::string& path) const;

private:
  LwoBytes chunks_;
};
