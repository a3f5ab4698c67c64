/*
 * Serialises a six-face cube map into a DDS byte stream held in memory. The header goes out as
 * 32-bit words, then the pixel bytes are copied in the order the cube holds them. Each mip's size
 * is checked against the halving chain just before it is copied, so a malformed cube stops the
 * tool.
 */
#include "tools/texgen/DdsWriter.h"

#include "tools/toolsupport/ToolError.h"

namespace texgen {
namespace {

constexpr uint32_t headerCaps = 0x1;
constexpr uint32_t headerHeight = 0x2;
constexpr uint32_t headerWidth = 0x4;
constexpr uint32_t headerPitch = 0x8;
constexpr uint32_t headerPixelFormat = 0x1000;
constexpr uint32_t headerMipCount = 0x20000;
constexpr uint32_t pixelAlpha = 0x1;
constexpr uint32_t pixelRgb = 0x40;
constexpr uint32_t capsComplex = 0x8;
constexpr uint32_t capsTexture = 0x1000;
constexpr uint32_t capsMipMap = 0x400000;
constexpr uint32_t caps2CubeAllFaces = 0x200 | 0x400 | 0x800 | 0x1000 | 0x2000 | 0x4000 | 0x8000;

// Lowest byte first whatever the host's byte order: 0x20534444 comes out as 44 44 53 20.
void put(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

std::vector<uint8_t> encodeCubeMapDds(const CubeMapBgra& cube) {
  if (cube.levels.size() != 6) datagen::toolFailure("a cube map needs six faces");
  std::vector<uint8_t> out;
  put(out, 0x20534444);  // "DDS "
  put(out, 124);
  put(out, headerCaps | headerHeight | headerWidth | headerPitch | headerPixelFormat | headerMipCount);
  put(out, static_cast<uint32_t>(cube.edge));
  put(out, static_cast<uint32_t>(cube.edge));
  put(out, static_cast<uint32_t>(cube.edge) * 4);
  put(out, 0);  // depth
  put(out, static_cast<uint32_t>(cube.mipLevels));
  // Reserved words. The words after the magic must come to 124 bytes: 7 before these, 11 here, 8
  // of pixel format and 5 of caps make 31.
  for (int i = 0; i < 11; ++i) put(out, 0);
  put(out, 32);
  put(out, pixelRgb | pixelAlpha);
  put(out, 0);
  put(out, 32);
  put(out, 0x00ff0000);
  put(out, 0x0000ff00);
  put(out, 0x000000ff);
  put(out, 0xff000000);
  put(out, capsTexture | capsComplex | capsMipMap);
  put(out, caps2CubeAllFaces);
  put(out, 0);
  put(out, 0);
  put(out, 0);
  for (const auto& face : cube.levels) {
    if (face.size() != static_cast<size_t>(cube.mipLevels)) datagen::toolFailure("mip count mismatch");
    int edge = cube.edge;
    for (const auto& level : face) {
      if (level.size() != static_cast<size_t>(edge) * edge * 4) datagen::toolFailure("mip size mismatch");
      out.insert(out.end(), level.begin(), level.end());
      // Halves down to 1 and stays there, as 1024, 512 and so on to 1.
      edge = edge > 1 ? edge / 2 : 1;
    }
  }
  return out;
}

}  // namespace texgen
