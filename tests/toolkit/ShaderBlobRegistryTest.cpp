/*
 * Exercises the map from shader key to compiled stage blob, covering the paths that fill it, from
 * a stage file or from source, as well as lookup and release. The map is one global shared by the
 * tests, so the fixture empties it on both sides of a test. Outcomes are read from returned
 * pointers, from the map itself and from the captured log, where "Open file" lines show how often
 * the disk was touched.
 */
#include "toolkit/ShaderBlobRegistry.h"

#include "tests/toolkit/DataDirFixture.h"
#include "tests/toolkit/TestShaders.h"

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;

class ShaderBlobRegistryTest : public DataDirFixture<> {
protected:
  void SetUp() override {
    DataDirFixture<>::SetUp();
    shaderBlobRegistry.clear();
    // Real bytecode, so that it can stand in as the content of several stage files under different
    // keys.
    vertexStage = compiledTestStage(ShaderStageKind::Vertex, "vs_5_0", "mainVS");
    // A failed compile comes back as an empty vector. A fatal failure in SetUp makes gtest skip
    // the test body, so no test runs on empty bytes.
    ASSERT_FALSE(vertexStage.empty());
  }
  void TearDown() override {
    shaderBlobRegistry.clear();
    DataDirFixture<>::TearDown();
  }

  std::vector<std::uint8_t> vertexStage;
};

TEST_F(ShaderBlobRegistryTest, StageFilesAreReadOncePerKey) {
  writeFile("data/binShaders/basemainVS.vs", vertexStage);
  writeFile("data/binShaders/bloomVS.vs", vertexStage);
  startLog();
  ShaderBlob* blob = loadShaderBlob(ShaderStageKind::Vertex, "basemainVS");
  // Ten loads must add a single "Open file" line to the log. Running them between the two
  // basemainVS loads also shows that a second key does not displace the first.
  for (int i = 0; i < 10; ++i) loadShaderBlob(ShaderStageKind::Vertex, "bloomVS");
  EXPECT_EQ(loadShaderBlob(ShaderStageKind::Vertex, "basemainVS"), blob);
  const std::string log = stopLog();
  ASSERT_NE(blob, nullptr);
  EXPECT_EQ(blob->bytes, vertexStage);
  EXPECT_EQ(blob->stage, ShaderStageKind::Vertex);
  EXPECT_EQ(findShaderBlob("basemainVS"), blob);
  EXPECT_EQ(count(log, "Open file <data//binShaders//basemainVS.vs> for read"), 1) << log;
  EXPECT_EQ(count(log, "Open file <data//binShaders//bloomVS.vs> for read"), 1) << log;
}

TEST_F(ShaderBlobRegistryTest, PathsFollowTheStageExtension) {
  // The extension comes from the stage alone, whatever suffix the key carries. Compute has none,
  // so its path ends with the key.
  const std::pair<ShaderStageKind, const char*> stages[] = {
      {ShaderStageKind::Vertex, "data//binShaders//kVS.vs"},   {ShaderStageKind::Hull, "data//binShaders//kVS.hs"},
      {ShaderStageKind::Domain, "data//binShaders//kVS.ds"},   {ShaderStageKind::Geometry, "data//binShaders//kVS.gs"},
      {ShaderStageKind::Pixel, "data//binShaders//kVS.ps"},    {ShaderStageKind::Compute, "data//binShaders//kVS"},
  };
  for (const auto& [stage, path] : stages) EXPECT_EQ(shaderStageFilePath(stage, "kVS"), path);
}

TEST_F(ShaderBlobRegistryTest, MissingAndEmptyFilesGiveNoBlob) {
  writeFile("data/binShaders/emptyPS.ps", std::vector<std::uint8_t>{});
  startLog();
  EXPECT_EQ(loadShaderBlob(ShaderStageKind::Pixel, "missingPS"), nullptr);
  EXPECT_EQ(loadShaderBlob(ShaderStageKind::Pixel, "emptyPS"), nullptr);
  const std::string log = stopLog();
  EXPECT_THAT(log, HasSubstr("File not Found <data//binShaders//missingPS.ps>"));
  EXPECT_THAT(log, HasSubstr("Empty shader file <data//binShaders//emptyPS.ps>"));
  // A failed load adds no entry, unlike a failed compile or a release, which leave the key with a
  // null blob.
  EXPECT_TRUE(shaderBlobRegistry.empty());
}

TEST_F(ShaderBlobRegistryTest, CompilingReplacesTheEntryAndReleaseLeavesNulls) {
  writeFile("data/binShaders/basemainVS.vs", vertexStage);
  const ShaderBlob* fromFile = loadShaderBlob(ShaderStageKind::Vertex, "basemainVS");
  ASSERT_NE(fromFile, nullptr);
  // The key alone decides which entry is replaced; a pixel stage tells the new blob apart.
  ShaderBlob* compiled = compileShaderBlob(ShaderStageKind::Pixel, "basemainVS", kTestShaderSource, "mainPS");
  ASSERT_NE(compiled, nullptr);
  EXPECT_EQ(findShaderBlob("basemainVS"), compiled);
  EXPECT_EQ(compiled->stage, ShaderStageKind::Pixel);

  // A failed compilation leaves the key's entry empty.
  startLog();
  EXPECT_EQ(compileShaderBlob(ShaderStageKind::Vertex, "basemainVS", "not hlsl", "mainVS"), nullptr);
  EXPECT_THAT(stopLog(), HasSubstr("Shader compilation fail"));
  // Lookup gives null both for an absent key and for a null entry, so the count is what tells the
  // two apart.
  ASSERT_EQ(shaderBlobRegistry.count("basemainVS"), 1u);
  EXPECT_EQ(findShaderBlob("basemainVS"), nullptr);

  ASSERT_NE(compileShaderBlob(ShaderStageKind::Vertex, "otherVS", kTestShaderSource, "mainVS"), nullptr);
  releaseShaderBlobs();
  // Release keeps the keys: basemainVS, already null after the failed compile, and otherVS both
  // remain.
  EXPECT_EQ(shaderBlobRegistry.size(), 2u);
  for (const auto& [key, blob] : shaderBlobRegistry) EXPECT_EQ(blob, nullptr) << key;
  EXPECT_EQ(findShaderBlob("otherVS"), nullptr);
}

using ShaderBlobRegistryDeathTest = ShaderBlobRegistryTest;

// EXPECT_DEATH runs its statement in a child process and matches the text against that process's
// error output, so the test program itself goes on.
TEST_F(ShaderBlobRegistryDeathTest, AKeyRegisteredForAnotherStageStops) {
  writeFile("data/binShaders/sameVS.vs", vertexStage);
  ASSERT_NE(loadShaderBlob(ShaderStageKind::Vertex, "sameVS"), nullptr);
  EXPECT_DEATH(loadShaderBlob(ShaderStageKind::Pixel, "sameVS"), "another stage");
}

}  // namespace
