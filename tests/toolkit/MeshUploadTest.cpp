/*
 * Follows mesh data on its two routes into a Geometry: arrays collected by a builder, uploaded
 * with indices, and the polygons of a model layer, flattened to plain vertices without them.
 * Models are written to memory and parsed straight back, so the tests choose every point, tag and
 * normal themselves. A Geometry receives its buffers first, then its format, and is finalized
 * before it is drawn. The first tests check buffer descriptions and vertex values, the drawing
 * test checks pixels, and the death tests check which misuses end the process.
 */
#include "toolkit/MeshBuilder.h"
#include "toolkit/MeshLayerUpload.h"

#include "engine/Context.h"
#include "engine/DrawCall.h"
#include "engine/Geometry.h"
#include "engine/RenderTargetSet.h"
#include "engine/Shader.h"
#include "engine/ShaderCompile.h"
#include "tests/engine/ScreenFixture.h"
#include "tests/toolkit/LwoFixture.h"
#include "tests/toolkit/TestShaders.h"
#include "toolkit/LwoReader.h"
#include "toolkit/Mesh.h"

#include <memory>

namespace {

using MeshUpload = ScreenTest;

// The byte vector dies on return, so the Mesh must not point into it. Callers check the result for
// null before using it.
std::unique_ptr<Mesh> readFixture(const LwoWriter& writer) {
  const std::vector<std::uint8_t> bytes = writer.file();
  return readLwoData("upload.lwo", bytes.data(), bytes.size());
}

// Ten triangles of surface "ten" and one of "other", flat in z = 0.
LwoWriter tenTriangles() {
  LwoWriter w;
  w.tags({"ten", "other"}).points({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  // All eleven polygons share the same three points, so vertex counts below can come only from
  // corners, not from points.
  std::vector<LwoPolygon> polygons(11, LwoPolygon{0, 1, 2});
  std::vector<std::array<std::uint32_t, 2>> tags;
  // Polygon 5 is the odd one, which splits surface "ten" into 0 to 4 and 6 to 10; selecting one
  // contiguous run of polygons would miss some.
  for (std::uint32_t i = 0; i < 11; ++i) tags.push_back({i, i == 5 ? 1u : 0u});
  w.polygons(polygons).polygonTags("SURF", tags).surface("ten").surface("other");
  return w;
}

TEST_F(MeshUpload, BuilderUploadsIndexAndVertexBuffers) {
  MeshBuilder builder;
  builder.addBox({0, 0, 0, 0}, {2, 2, 2, 0});
  Geometry geometry(adapter());
  builder.upload(geometry, kResourceUsageImmutable);
  ASSERT_NE(geometry.indexResource, nullptr);
  ASSERT_NE(geometry.vertexResources[0], nullptr);
  EXPECT_EQ(geometry.indexResource->desc.flags, 0x102u);
  EXPECT_EQ(geometry.indexResource->desc.bitsPerElement, 16);
  // Width counts elements, not bytes: 6 faces x 2 triangles x 3 corners = 36 indices, and 6 x 4 =
  // 24 vertices below.
  EXPECT_EQ(geometry.indexResource->desc.width, 36);
  EXPECT_EQ(geometry.vertexResources[0]->desc.flags, 0x104u);
  EXPECT_EQ(geometry.vertexResources[0]->desc.bitsPerElement, 256);
  EXPECT_EQ(geometry.vertexResources[0]->desc.width, 24);
  geometry.setFormat(adapter()->defaultFormats[0].get(), kGeometryIndex16 | kGeometryTriangles);
  EXPECT_EQ(geometry.indexCount, 36u);
  EXPECT_EQ(geometry.vertexCount, 24u);
  // The builder keeps its arrays after the upload.
  EXPECT_EQ(builder.positions.size(), 24u);
}

TEST_F(MeshUpload, LayerSurfaceBecomesOneVertexPerCorner) {
  std::unique_ptr<Mesh> mesh = readFixture(tenTriangles());
  ASSERT_NE(mesh, nullptr);
  const MeshLayer& layer = *mesh->layers[0];
  const std::vector<MeshVertex> ten = layerVertices(layer, mesh->findSurface("ten"));
  ASSERT_EQ(ten.size(), 30u);
  for (const MeshVertex& v : ten) {
    EXPECT_EQ(v.uv[0], 0.0f);
    EXPECT_EQ(v.uv[1], 0.0f);
    // No normal map is given, so the normal comes from the winding: edges (0, 1, 0) and (1, 0, 0)
    // have the cross product (0, 0, -1).
    EXPECT_EQ(v.normal[2], -1.0f);
  }
  EXPECT_EQ(ten[2].position[0], 1.0f);
  // A null surface selects the whole layer: 11 polygons x 3 corners = 33.
  EXPECT_EQ(layerVertices(layer, nullptr).size(), 33u);
  // An unknown name finds no surface, which then selects every polygon.
  EXPECT_EQ(layerVertices(layer, mesh->findSurface("nothing")).size(), 33u);

  Geometry geometry(adapter());
  buildLayerVertexBuffer(geometry, layer, mesh->findSurface("ten"));
  ASSERT_NE(geometry.vertexResources[0], nullptr);
  EXPECT_EQ(geometry.indexResource, nullptr);
  EXPECT_EQ(geometry.vertexResources[0]->desc.flags, 0x104u);
  EXPECT_EQ(geometry.vertexResources[0]->desc.bitsPerElement, 256);
  EXPECT_EQ(geometry.vertexResources[0]->desc.width, 30);
}

TEST_F(MeshUpload, BothUploadsDrawWhatTheyHold) {
  std::unique_ptr<ShaderBlob> vs(compileShader(ShaderStageKind::Vertex, "vs_5_0", kTestShaderSource, "mainVS"));
  std::unique_ptr<ShaderBlob> ps(compileShader(ShaderStageKind::Pixel, "ps_5_0", kTestShaderSource, "mainPS"));
  ASSERT_TRUE(vs && ps);
  Shader shader(adapter());
  shader.addStage(*vs);
  shader.addStage(*ps);

  // Left half: a builder quad facing -z (blue). Right half: a model quad whose corner normals a
  // normal map sets to +x (red).
  MeshBuilder builder;
  // One corner and two edge vectors: x runs from -1 to 0 and y from -1 to 1.
  builder.addQuad({-1, -1, 0, 0}, {1, 0, 0, 0}, {0, 2, 0, 0});
  Geometry quad(adapter());
  builder.upload(quad, kResourceUsageImmutable);
  quad.setFormat(adapter()->defaultFormats[0].get(), kGeometryIndex16 | kGeometryTriangles);
  quad.finalize();

  LwoWriter w;
  w.tags({"s"}).points({{0, -1, 0}, {0, 1, 0}, {1, 1, 0}, {1, -1, 0}}).polygons({{0, 1, 2}, {0, 2, 3}});
  w.polygonTags("SURF", {{0, 0}, {1, 0}}).surface("s");
  // Each entry is point, polygon, then normal. Points 0 and 2 belong to both triangles and so
  // appear twice, once per polygon. Without the map the winding would give -z, and this half would
  // be blue like the other.
  w.normalMap({{0, 0, 1, 0, 0}, {1, 0, 1, 0, 0}, {2, 0, 1, 0, 0}, {0, 1, 1, 0, 0}, {2, 1, 1, 0, 0}, {3, 1, 1, 0, 0}});
  std::unique_ptr<Mesh> mesh = readFixture(w);
  ASSERT_NE(mesh, nullptr);
  Geometry model(adapter());
  buildLayerVertexBuffer(model, *mesh->layers[0], mesh->findSurface("s"));
  // No index flag here, because the layer upload fills only the vertex slot.
  model.setFormat(adapter()->defaultFormats[0].get(), kGeometryTriangles);
  model.finalize();

  adapter()->context->bindTargets(
      RenderTargetSet(kClearColor | kClearDepthStencil, 0x000000FF, currentScreen->backBuffer.get(), currentScreen->depthBuffer.get(), 0));
  for (Geometry* geometry : {&quad, &model}) {
    DrawCall call;
    call.shader = &shader;
    call.geometry = geometry;
    adapter()->context->draw(call);
  }
  adapter()->context->unbindTargets();

  const std::vector<std::uint32_t> pixels = readPixels(currentScreen->backBuffer.get());
  // Rows near the top, middle and bottom show that each half is filled over its height. Red is the
  // low byte and alpha the high one, so 0xFFFF0000 is opaque blue.
  for (int y : {2, kHeight / 2, kHeight - 3}) {
    EXPECT_EQ(pixels[static_cast<std::size_t>(y * kWidth + 4)], 0xFFFF0000u) << "left, row " << y;
    EXPECT_EQ(pixels[static_cast<std::size_t>(y * kWidth + kWidth - 5)], 0xFF0000FFu) << "right, row " << y;
  }
}

using MeshUploadDeathTest = MeshUpload;

TEST_F(MeshUploadDeathTest, EmptySelectionsAndFilledSlotsStop) {
  // The device does not survive a fork: each death test runs in a fresh process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The extra surface exists but no polygon is tagged with it. It has to be found, since a null
  // surface would select everything and the upload would succeed.
  std::unique_ptr<Mesh> mesh = readFixture(tenTriangles().surface("unused"));
  ASSERT_NE(mesh, nullptr);
  EXPECT_EXIT(
      {
        Geometry geometry(adapter());
        buildLayerVertexBuffer(geometry, *mesh->layers[0], mesh->findSurface("unused"));
      },
      ::testing::ExitedWithCode(1), "Fatal error: Model layer 0 <> has no polygons of surface <unused>");
  EXPECT_DEATH(
      {
        Geometry geometry(adapter());
        buildLayerVertexBuffer(geometry, *mesh->layers[0], nullptr);
        buildLayerVertexBuffer(geometry, *mesh->layers[0], nullptr);
      },
      "vertex slot 0 already holds a resource");
  // The first upload fills both the index and the vertex slot; the message of the second shows
  // that the index slot is checked first.
  EXPECT_DEATH(
      {
        MeshBuilder builder;
        builder.addQuad({}, {1, 0, 0, 0}, {0, 1, 0, 0});
        Geometry geometry(adapter());
        builder.upload(geometry, kResourceUsageImmutable);
        builder.upload(geometry, kResourceUsageImmutable);
      },
      "index slot already holds a resource");
  EXPECT_DEATH(
      {
        Geometry geometry(adapter());
        MeshBuilder().upload(geometry, kResourceUsageImmutable);
      },
      "without indices");
}

}  // namespace
