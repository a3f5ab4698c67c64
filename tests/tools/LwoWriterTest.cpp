/*
 * Encodes one small two-layer object and checks the chunks that come out: their order, padding,
 * optional fields and index forms. Each test builds the object anew, encodes it and, apart from
 * the determinism check, splits the bytes with splitIffChunks. The tests address chunks by
 * position, so a layer, surface or option added to twoLayerObject shifts those numbers. A
 * malformed file splits into an empty list, which makes the size checks a test of the framing as
 * well.
 */
#include "tools/lwo2/LwoWriter.h"

#include <gtest/gtest.h>

#include "tests/tools/IffChunks.h"

namespace {

// The base layer has polygons, smoothing groups and a normal record, so it brings out POLS, both
// PTAG chunks and VMAD; the child has only a point and ends after its BBOX.
lwo2::Object twoLayerObject() {
  lwo2::Object object;
  object.surfaces = {{"kask", {1, 0, 0}, 1.0f, 0.5f}, {"inner", {0, 1, 0}, 1.0f, 0.0f}};
  const lwo2::Layer base{.name = "base",
                         .points = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}},
                         .polygons = {{{0, 1, 2}, 0, 3}, {{2, 1, 3, 5}, 1, 4}},
                         .writeSmoothingGroups = true,
                         .normalMapName = "n",
                         .normalRecords = {{5, 1, {0, 0, -1}}}};
  const lwo2::Layer child{.number = 1, .name = "child", .parent = 0, .points = {{-1, -2, -3}}};
  object.layers = {base, child};
  // The low threshold lets a layer of six points show both forms: index 3 stays short, index 5
  // becomes long.
  object.longIndexFrom = 4;
  return object;
}

std::vector<std::string> ids(const std::vector<IffChunk>& chunks) {
  std::vector<std::string> result;
  for (const IffChunk& chunk : chunks) result.push_back(chunk.id);
  return result;
}

TEST(LwoWriter, WritesTheChunksInReaderOrderWithEvenSizes) {
  std::vector<uint8_t> bytes = lwo2::encodeObject(twoLayerObject());
  // The form type follows the four-byte FORM id and the four-byte size.
  ASSERT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "LWO2");
  std::vector<IffChunk> chunks = splitIffChunks(bytes);
  EXPECT_EQ(ids(chunks), (std::vector<std::string>{"TAGS", "LAYR", "PNTS", "BBOX", "POLS", "PTAG", "PTAG",
                                                   "VMAD", "LAYR", "PNTS", "BBOX", "SURF", "SURF"}));
}

TEST(LwoWriter, PadsOddStringsOnly) {
  std::vector<IffChunk> chunks = splitIffChunks(lwo2::encodeObject(twoLayerObject()));
  ASSERT_FALSE(chunks.empty());
  // "kask" + NUL is odd and gets a pad byte; "inner" + NUL is even and does not.
  EXPECT_EQ(chunks[0].data, (std::vector<uint8_t>{'k', 'a', 's', 'k', 0, 0, 'i', 'n', 'n', 'e', 'r', 0}));
}

TEST(LwoWriter, WritesTheParentOnlyWhenGiven) {
  std::vector<IffChunk> chunks = splitIffChunks(lwo2::encodeObject(twoLayerObject()));
  ASSERT_EQ(chunks.size(), 13u);
  // number, flags, pivot, "base\0\0"; then number 1, flags, pivot, "child\0", parent 0.
  EXPECT_EQ(chunks[1].data.size(), 2u + 2 + 12 + 6);
  // "child" and its NUL fill 6 bytes without a pad, so the parent begins at 2 + 2 + 12 + 6 = 22.
  ASSERT_EQ(chunks[8].data.size(), 2u + 2 + 12 + 6 + 2);
  EXPECT_EQ(readU2(chunks[8].data, 0), 1);
  EXPECT_EQ(readU2(chunks[8].data, 22), 0);
}

TEST(LwoWriter, UsesTheLongIndexFormFromTheThreshold) {
  std::vector<IffChunk> chunks = splitIffChunks(lwo2::encodeObject(twoLayerObject()));
  ASSERT_EQ(chunks.size(), 13u);
  const std::vector<uint8_t>& pols = chunks[4].data;
  // "FACE", {3, 0, 1, 2}, {4, 2, 1, 3, 0xFF000005}.
  std::vector<uint8_t> expected = {'F', 'A', 'C', 'E', 0, 3, 0, 0, 0, 1, 0, 2,
                                   0, 4, 0, 2, 0, 1, 0, 3, 0xFF, 0, 0, 5};
  EXPECT_EQ(pols, expected);
  const std::vector<uint8_t>& smgp = chunks[6].data;
  EXPECT_EQ(std::string(smgp.begin(), smgp.begin() + 4), "SMGP");
  // Behind the four-byte id come pairs of polygon number and group: polygon 0 has its group at
  // offset 6, polygon 1 at offset 10.
  EXPECT_EQ(readU2(smgp, 6), 3);
  EXPECT_EQ(readU2(smgp, 10), 4);
}

TEST(LwoWriter, WritesTheSmoothingAngleOnlyForSmoothSurfaces) {
  std::vector<IffChunk> chunks = splitIffChunks(lwo2::encodeObject(twoLayerObject()));
  ASSERT_EQ(chunks.size(), 13u);
  auto hasSman = [](const IffChunk& surf) {
    for (size_t i = 0; i + 4 <= surf.data.size(); ++i)
      if (std::string(surf.data.begin() + static_cast<long>(i), surf.data.begin() + static_cast<long>(i) + 4) == "SMAN")
        return true;
    return false;
  };
  // The surfaces come last in the file, in object order: "kask" with an angle of 0.5 at 11,
  // "inner" with 0 at 12.
  EXPECT_TRUE(hasSman(chunks[11]));
  EXPECT_FALSE(hasSman(chunks[12]));
}

// The object is built twice as well, so bytes that depended on addresses or leftover memory could
// differ here.
TEST(LwoWriter, IsDeterministic) {
  EXPECT_EQ(lwo2::encodeObject(twoLayerObject()), lwo2::encodeObject(twoLayerObject()));
}

}  // namespace
