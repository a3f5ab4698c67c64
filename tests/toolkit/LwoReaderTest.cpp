/*
 * Builds small model files in memory with LwoWriter, hands their bytes to readLwoData and checks
 * the Mesh, or the null result and the message on stderr. Good input mostly goes through read(),
 * refused input through readRefused(), which captures stderr around the call. The good files cover
 * the bases that later chunks add to their indices, chunks to pass over, wide indices and surface
 * lookup. malformedCases() pairs broken files with the message expected for each, and the last
 * test feeds in every shorter prefix of a good file.
 */
#include "toolkit/LwoReader.h"

#include "tests/toolkit/LwoFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using ::testing::HasSubstr;

// The byte buffer dies on return while the tests go on using the mesh, so the mesh must hold no
// pointers into it.
std::unique_ptr<Mesh> read(const LwoWriter& writer) {
  const std::vector<std::uint8_t> bytes = writer.file();
  return readLwoData("test.lwo", bytes.data(), bytes.size());
}

// Reads bytes that must be refused; returns what was logged.
std::string readRefused(const std::vector<std::uint8_t>& bytes) {
  testing::internal::CaptureStderr();
  std::unique_ptr<Mesh> mesh = readLwoData("bad.lwo", bytes.data(), bytes.size());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(mesh, nullptr) << log;
  return log;
}

// One triangle on the unit corner, surface "a".
LwoWriter triangleFile() {
  // The file has no LAYR, so its contents land in the default layer. SURF must stay the last
  // chunk: the "truncated chunk" case cuts one byte off the end and expects SURF to be named.
  LwoWriter w;
  w.tags({"a"}).points({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}).polygons({{0, 1, 2}});
  w.polygonTags("SURF", {{0, 0}}).surface("a");
  return w;
}

TEST(LwoReader, WithoutLayerChunkTheDefaultLayerIsTheOnlyOne) {
  std::unique_ptr<Mesh> mesh = read(triangleFile());
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->layers.size(), 1u);
  const MeshLayer& layer = *mesh->layers[0];
  EXPECT_EQ(layer.number, 0);
  EXPECT_EQ(layer.parent, 0);
  EXPECT_TRUE(layer.name.empty());
  ASSERT_EQ(layer.points.size(), 3u);
  ASSERT_EQ(layer.polygons.size(), 1u);
  const MeshPolygon& polygon = layer.polygons[0];
  EXPECT_EQ(polygon.type, lwoId("FACE"));
  EXPECT_EQ(polygon.cornerCount, 3);
  // A polygon points into its layer's shared corner array, so the pointer has to be right for the
  // array's final storage, after it has stopped growing.
  EXPECT_EQ(polygon.corners, layer.corners.data());
  EXPECT_EQ(polygon.surface, mesh->findSurface("a"));
  // Clockwise seen from -z: the face normal points to -z.
  EXPECT_FLOAT_EQ(polygon.normal[2], -1.0f);
}

TEST(LwoReader, SecondPointChunkOffsetsTheIndicesOfLaterPolygons) {
  LwoWriter w;
  w.tags({"none", "a"}).points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}).polygons({{0, 1, 2}});
  // The second PNTS starts at point 3, so these indices gain 3: {0, 1, 2} means points 3, 4, 5 and
  // {3, 0, 1} means 6, 3, 4.
  w.points({{5, 0, 0}, {5, 1, 0}, {6, 0, 0}, {9, 9, 9}}).polygons({{0, 1, 2}, {3, 0, 1}});
  w.polygonTags("SURF", {{0, 1}, {1, 1}}).surface("a");
  std::unique_ptr<Mesh> mesh = read(w);
  ASSERT_NE(mesh, nullptr);
  const MeshLayer& layer = *mesh->layers[0];
  ASSERT_EQ(layer.points.size(), 7u);
  ASSERT_EQ(layer.polygons.size(), 3u);
  EXPECT_EQ(layer.polygons[0].corners[2].point, 2);
  EXPECT_EQ(layer.polygons[1].corners[0].point, 3);
  EXPECT_EQ(layer.polygons[2].corners[0].point, 6);
  EXPECT_EQ(layer.polygons[2].corners[1].point, 3);
  // The PTAG after the second POLS addressed that chunk's polygons (polygon base 1); the
  // first polygon kept tag 0, which names no surface.
  EXPECT_EQ(layer.polygons[0].surface, nullptr);
  EXPECT_NE(layer.polygons[1].surface, nullptr);
  EXPECT_NE(layer.polygons[2].surface, nullptr);
  // Corners of all polygons stay back to back in polygon order.
  EXPECT_EQ(layer.polygons[1].corners, layer.corners.data() + 3);
  EXPECT_EQ(layer.polygons[2].corners, layer.corners.data() + 6);
}

TEST(LwoReader, LayerParentIsReadWhenPresentAndTheNextChunkFollows) {
  // -1 is the case expected to read as kNoParent. 7 names no layer in this file and must still
  // come through unchanged. The points after LAYR show that the reader finds the next chunk in
  // each case.
  for (int parent : {-1, 0, 7}) {
    LwoWriter w;
    w.points({{1, 2, 3}}).layer(4, "odd", parent).points({{4, 5, 6}, {7, 8, 9}});
    std::unique_ptr<Mesh> mesh = read(w);
    ASSERT_NE(mesh, nullptr);
    // The points read before the first LAYR went into the discarded default layer.
    ASSERT_EQ(mesh->layers.size(), 1u);
    const MeshLayer& layer = *mesh->layers[0];
    EXPECT_EQ(layer.number, 4);
    EXPECT_EQ(layer.name, "odd");
    EXPECT_EQ(layer.parent, parent < 0 ? MeshLayer::kNoParent : parent);
    ASSERT_EQ(layer.points.size(), 2u);
    EXPECT_EQ(layer.points[1].z, 9.0f);
  }
}

TEST(LwoReader, UnknownAndSkippedChunksLeaveTheFollowingChunksIntact) {
  LwoWriter w;
  w.tags({"a"}).chunk("ZZZZ", LwoBytes().u4(0xDEADBEEF).u2(1));
  w.chunk("VMAP", LwoBytes().id("TXUV").u2(2).s0("uv").vx(0).f4(0).f4(0));
  w.chunk("VMPA", LwoBytes().u4(0).u4(0));
  // Only NORM maps are kept, so this TXUV map may have dimension 2, which malformedCases() shows
  // being refused for a NORM map.
  w.chunk("VMAD", LwoBytes().id("TXUV").u2(2).s0("uv").vx(0).vx(0).f4(1).f4(1));
  w.points({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}).chunk("QQQQ", LwoBytes()).polygons({{0, 1, 2}});
  // The COLR value 3 would be out of range as a tag, since the file has one, but it must be passed
  // over without that check. The SURF pair after it still applies.
  w.polygonTags("COLR", {{0, 3}}).polygonTags("SURF", {{0, 0}}).surface("a");
  std::unique_ptr<Mesh> mesh = read(w);
  ASSERT_NE(mesh, nullptr);
  const MeshLayer& layer = *mesh->layers[0];
  EXPECT_EQ(layer.points.size(), 3u);
  ASSERT_EQ(layer.polygons.size(), 1u);
  EXPECT_NE(layer.polygons[0].surface, nullptr);
  EXPECT_TRUE(layer.normalMaps.empty());
}

TEST(LwoReader, WideIndicesAreRead24BitInEveryChunk) {
  LwoWriter w;
  w.tags({"a", "b"}).points({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
  // Wide form spends four bytes even on small indices: 2 is stored as FF 00 00 02, and a reader
  // that took two bytes would get 0xFF00.
  w.polygons({{0, 1, 2}, {1, 3, 2}}, true);
  // The 5 is a group number and not a tag index, so it is valid although the file has only two
  // tags.
  w.polygonTags("SURF", {{0, 0}, {1, 1}}, true).polygonTags("SMGP", {{1, 5}}, true);
  w.normalMap({{3, 1, 0, 1, 0}}, true).surface("a").surface("b");
  std::unique_ptr<Mesh> mesh = read(w);
  ASSERT_NE(mesh, nullptr);
  const MeshLayer& layer = *mesh->layers[0];
  ASSERT_EQ(layer.polygons.size(), 2u);
  EXPECT_EQ(layer.polygons[1].corners[1].point, 3);
  EXPECT_EQ(layer.polygons[1].surface, mesh->findSurface("b"));
  EXPECT_EQ(layer.polygons[1].smoothingGroup, 5);
  ASSERT_EQ(layer.normalMaps.size(), 1u);
  EXPECT_EQ(layer.normalMaps[0][0].point, 3);
  EXPECT_EQ(layer.normalMaps[0][0].polygon, 1);
  // Both triangles lie in the plane z = 0, so a y component of 1 can come only from the normal map
  // record, matched to point 3 at corner 1 of polygon 1.
  EXPECT_EQ(layer.polygons[1].corners[1].normal[1], 1.0f);
}

TEST(LwoReader, TagStringsOfOddAndEvenLengthAndSurfaceAngles) {
  LwoWriter w;
  // Strings are padded to even length with their zero byte: "kask" takes 6 bytes, "inner" 6, "" 2
  // and "ab" 4. A wrong pad would shift the strings that follow, and the empty one must keep its
  // place because tags are found by index.
  w.tags({"kask", "inner", "", "ab"}).surface("kask", 0.75f).surface("inner");
  std::unique_ptr<Mesh> mesh = read(w);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->tags, (std::vector<std::string>{"kask", "inner", "", "ab"}));
  ASSERT_EQ(mesh->surfaces.size(), 2u);
  EXPECT_EQ(mesh->surfaces[0].smoothingAngle, 0.75f);
  EXPECT_EQ(mesh->surfaces[1].smoothingAngle, 0.0f);
  EXPECT_EQ(mesh->findSurface("inner"), &mesh->surfaces[1]);
  EXPECT_EQ(mesh->findSurface("Inner"), nullptr);
  EXPECT_EQ(mesh->findSurface(nullptr), nullptr);
}

TEST(LwoReader, LaterTagChunksOffsetTheTagsOfLaterPolygonTags) {
  LwoWriter w;
  w.tags({"a"}).points({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}).polygons({{0, 1, 2}});
  // The PTAG comes after the second TAGS, so its tag 0 gains a base of 1 and means "b". Without
  // the base it would pick "a".
  w.tags({"b"}).polygonTags("SURF", {{0, 0}}).surface("a").surface("b");
  std::unique_ptr<Mesh> mesh = read(w);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->layers[0]->polygons[0].surface, mesh->findSurface("b"));
}

TEST(LwoReader, BoundingBoxTakesItsSixFloats) {
  LwoBytes box;
  box.vec12(-1, -2, -3).vec12(4, 5, 6);
  LwoWriter w;
  // The seventh float must be ignored. f4 appends to the object it is called on, so the box is
  // copied first.
  w.chunk("BBOX", LwoBytes(box).f4(99));
  std::unique_ptr<Mesh> mesh = read(w);
  ASSERT_NE(mesh, nullptr);
  const float expected[6] = {-1, -2, -3, 4, 5, 6};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(mesh->layers[0]->boundingBox[i], expected[i]);

  LwoWriter shortBox;
  // Four floats are too few for a box: the chunk is dropped, the box stays zero and the points
  // after it are still read. A short LAYR, by contrast, refuses the file.
  shortBox.chunk("BBOX", LwoBytes().vec12(1, 1, 1).f4(1)).points({{1, 1, 1}});
  mesh = read(shortBox);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->layers[0]->boundingBox[0], 0.0f);
  EXPECT_EQ(mesh->layers[0]->points.size(), 1u);
}

TEST(LwoReader, PolygonsWithoutAnySurfaceLoadUnsmoothed) {
  LwoWriter w;
  // Surface "s" exists, but no tag leads a polygon to it, so its angle of 1.5 has no effect. The
  // file loads with a warning and the corners take the face normal.
  w.points({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}).polygons({{0, 1, 2}}).surface("s", 1.5f);
  testing::internal::CaptureStderr();
  std::unique_ptr<Mesh> mesh = read(w);
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_NE(mesh, nullptr);
  EXPECT_THAT(log, HasSubstr("1 polygons name no surface"));
  const MeshPolygon& polygon = mesh->layers[0]->polygons[0];
  EXPECT_EQ(polygon.surface, nullptr);
  EXPECT_EQ(polygon.corners[0].normal[2], -1.0f);
}

TEST(LwoReader, RefusesFilesThatAreNotLwo2) {
  const std::vector<std::vector<std::uint8_t>> files = {
      {},
      LwoBytes().id("FORM").u4(4).bytes(),
      LwoBytes().id("FORM").u4(4).id("LWOB").bytes(),
      LwoBytes().id("RIFF").u4(4).id("LWO2").bytes(),
  };
  for (const auto& bytes : files) EXPECT_THAT(readRefused(bytes), HasSubstr("Wrong file type! <bad.lwo>\n"));
}

// One broken file: what labels a failure in the trace, and log is text that the message must
// contain, not the whole message.
struct MalformedCase {
  const char* what;
  std::vector<std::uint8_t> file;
  const char* log;
};

// The tail is added after the FORM size was written, so that size does not count it; the reader is
// expected to go by the bytes it was given.
std::vector<std::uint8_t> withTail(const LwoWriter& writer, const std::vector<std::uint8_t>& tail) {
  std::vector<std::uint8_t> bytes = writer.file();
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

// Sizes stored in the file stay as they were, so the last chunk now claims more than is there. The
// count must not exceed the file's length, or the subtraction wraps.
std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, std::size_t count) {
  bytes.resize(bytes.size() - count);
  return bytes;
}

std::vector<MalformedCase> malformedCases() {
  const LwoWriter points = LwoWriter().tags({"a"}).points({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  // The writer's methods change the object they are called on, so each case starts from a copy of
  // points or triangle.
  const LwoWriter triangle = LwoWriter(points).polygons({{0, 1, 2}});
  // Offsets follow from the layout. TAGS takes 8 + 2 bytes from 12 and PNTS 8 + 36 from 22, so
  // POLS starts at 66. After its header, FACE and the corner count come the indices at 80, 82 and
  // 84. With one triangle POLS ends at 86, and PTAG's first pair is at 94 + 4 = 98. A bad tag is
  // reported at the start of its pair, 98, not at its own 100. The size 0xFFFFFFF8 plus the 8-byte
  // header wraps to 0 in 32 bits, so a careless sum would accept it.
  return {
      // The header of the first chunk starts at offset 12.
      {"short chunk header", withTail(LwoWriter(), {'P', 'N', 'T', 'S', 0, 0}),
       "Malformed LWO2 file <bad.lwo>: chunk header at offset 12 (truncated)"},
      {"truncated chunk", cut(triangleFile().file(), 1),
       "Malformed LWO2 file <bad.lwo>: chunk SURF at offset"},
      {"huge chunk size", LwoWriter(points).chunkWithSize("POLS", 0xFFFFFFF8u, LwoBytes().id("FACE")).file(),
       "(size past the end of the file)"},
      {"unterminated tag", LwoWriter().chunk("TAGS", LwoBytes().id("abcd")).file(),
       "chunk TAGS at offset 20 (unterminated string)"},
      {"missing pad byte", LwoWriter().chunk("TAGS", LwoBytes().raw({'a', 'b', 0})).file(),
       "chunk TAGS at offset 20 (truncated)"},
      {"short layer", LwoWriter().chunk("LAYR", LwoBytes().u2(1).u2(0).f4(0)).file(), "chunk LAYR at offset 28 (truncated)"},
      {"point index = point count", LwoWriter(points).polygons({{0, 1, 3}}).file(),
       "chunk POLS at offset 84 (point index out of range)"},
      {"wide point index", LwoWriter(points).polygons({{0, 1, 0xFFFFFF}}, true).file(), "(point index out of range)"},
      {"polygon record cut short", LwoWriter(points).chunk("POLS", LwoBytes().id("FACE").u2(3).vx(0).vx(1)).file(),
       "chunk POLS at offset 84 (truncated)"},
      {"polygon tag index = polygon count", LwoWriter(triangle).polygonTags("SURF", {{1, 0}}).file(),
       "chunk PTAG at offset 98 (polygon index out of range)"},
      {"surface tag out of range", LwoWriter(triangle).polygonTags("SURF", {{0, 1}}).file(),
       "chunk PTAG at offset 98 (tag index out of range)"},
      {"polygon tag record cut short", LwoWriter(triangle).chunk("PTAG", LwoBytes().id("SURF").vx(0)).file(),
       "chunk PTAG at offset 100 (truncated)"},
      {"normal of dimension 2", LwoWriter(triangle).normalMap({{0, 0, 1, 0, 0}}, false, 2).file(),
       "chunk VMAD at offset 98 (normal map dimension is not 3)"},
      {"normal polygon out of range", LwoWriter(triangle).normalMap({{0, 1, 1, 0, 0}}).file(),
       "(polygon index out of range)"},
      {"normal point out of range", LwoWriter(triangle).normalMap({{3, 0, 1, 0, 0}}).file(),
       "(point index out of range)"},
      {"normal record cut short", LwoWriter(triangle).chunk("VMAD", LwoBytes().id("NORM").u2(3).s0("n").vx(0).vx(0).f4(1)).file(),
       "(truncated)"},
      {"surface sub-chunk past the end", LwoWriter().chunk("SURF", LwoBytes().s0("a").s0("").id("COLR").u2(14).f4(1)).file(),
       "chunk SURF at offset 30 (truncated)"},
      {"surface sub-chunk header cut short", LwoWriter().chunk("SURF", LwoBytes().s0("a").s0("").id("SMAN")).file(),
       "chunk SURF at offset 28 (truncated)"},
  };
}

TEST(LwoReader, RefusesMalformedFilesNamingChunkAndOffset) {
  for (const MalformedCase& c : malformedCases()) {
    SCOPED_TRACE(c.what);
    EXPECT_THAT(readRefused(c.file), HasSubstr(c.log));
  }
}

TEST(LwoReader, EveryCutOfAValidFileIsRefusedOrReadWithoutOverrun) {
  LwoWriter w = triangleFile();
  w.layer(1, "second", 0).points({{0, 0, 0}, {1, 1, 0}, {1, 0, 0}}).polygons({{0, 1, 2}}).normalMap({{1, 0, 0, 0, 1}});
  const std::vector<std::uint8_t> whole = w.file();
  for (std::size_t size = 0; size < whole.size(); ++size) {
    // Exact-size copies so that the sanitizer sees any read past the end.
    std::vector<std::uint8_t> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    testing::internal::CaptureStderr();
    // The result is left unchecked because a prefix that ends between chunks may load while others
    // are refused; what counts is that no read passes the end.
    readLwoData("cut.lwo", bytes.data(), bytes.size());
    testing::internal::GetCapturedStderr();
  }
}

}  // namespace
