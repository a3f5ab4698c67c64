/*
 * Loads shader stages from files under data/binShaders and from HLSL source, and checks which
 * files are opened, which stages end up on the Shader and which failures are listed. A test writes
 * the stage files it needs, calls the loader between startLog and stopLog, and then inspects the
 * log, the shader and the registry. Blobs are registered under the program name followed by the
 * entry point, so "base" and "mainVS" give "basemainVS". The registry and the failure list are
 * global, so the fixture clears them around each test.
 */
#include "toolkit/ShaderLoader.h"

#include "engine/Shader.h"
#include "tests/engine/ScreenFixture.h"
#include "tests/toolkit/DataDirFixture.h"
#include "tests/toolkit/TestShaders.h"
#include "toolkit/ShaderBlobRegistry.h"

#include <gmock/gmock.h>

#include <memory>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ShaderLoaderTest : public DataDirFixture<ScreenTest> {
protected:
  void SetUp() override {
    DataDirFixture<ScreenTest>::SetUp();
    // A blob left by an earlier test would be found under the same key, and the loader would then
    // not open the file this test has written.
    shaderBlobRegistry.clear();
    shaderLoadFailures.clear();
  }
  void TearDown() override {
    shaderBlobRegistry.clear();
    shaderLoadFailures.clear();
    DataDirFixture<ScreenTest>::TearDown();
  }

  // Compiles the entry point of the test program into its stage file under data/binShaders.
  static void writeStageFile(ShaderStageKind stage, const char* profile, const char* key, const char* entry) {
    const std::vector<std::uint8_t> bytes = compiledTestStage(stage, profile, entry);
    // A failed assertion here leaves only this helper; the calling test carries on without the
    // file.
    ASSERT_FALSE(bytes.empty()) << entry;
    std::string path = shaderStageFilePath(stage, key);
    // Swaps the loader's directory prefix for a plain one: "data//binShaders//basemainVS.vs" is
    // written as "data/binShaders/basemainVS.vs", which names the same file.
    writeFile(path.replace(0, std::string(binShadersDir).size(), "data/binShaders/"), bytes);
  }
};

TEST_F(ShaderLoaderTest, ReadsEachStageFileOnceAndAttachesItsStage) {
  writeStageFile(ShaderStageKind::Vertex, "vs_5_0", "basemainVS", "mainVS");
  writeStageFile(ShaderStageKind::Pixel, "ps_5_0", "basemainPS", "mainPS");
  Shader first(adapter()), second(adapter());
  startLog();
  EXPECT_TRUE(loadShader("base", {.vs = "mainVS", .ps = "mainPS"}, first));
  std::string log = stopLog();
  EXPECT_EQ(count(log, "Open file <data//binShaders//basemainVS.vs> for read"), 1) << log;
  EXPECT_EQ(count(log, "Open file <data//binShaders//basemainPS.ps> for read"), 1) << log;
  EXPECT_NE(first.stage(ShaderStageKind::Vertex), nullptr);
  EXPECT_NE(first.stage(ShaderStageKind::Pixel), nullptr);

  startLog();
  // The second shader must get its stages from the registered blobs, so the log of this load may
  // not mention opening a file.
  EXPECT_TRUE(loadShader("base", {.vs = "mainVS", .ps = "mainPS"}, second));
  log = stopLog();
  EXPECT_THAT(log, Not(HasSubstr("Open file"))) << log;
  EXPECT_NE(second.stage(ShaderStageKind::Pixel), nullptr);
  EXPECT_TRUE(shaderLoadFailures.empty());
}

TEST_F(ShaderLoaderTest, HullWithoutDomainLoadsNeither) {
  writeStageFile(ShaderStageKind::Vertex, "vs_5_0", "basemainVS", "mainVS");
  writeStageFile(ShaderStageKind::Geometry, "gs_5_0", "basemainGS", "mainGS");
  writeStageFile(ShaderStageKind::Pixel, "ps_5_0", "basemainPS", "mainPS");
  // The file exists but is no bytecode. If the loader opened it, the name would appear in the log
  // and the load would fail.
  writeFile("data/binShaders/basemainHS.hs", std::vector<std::uint8_t>{1, 2, 3, 4});
  Shader shader(adapter());
  startLog();
  // A hull stage works only together with a domain stage. With no domain entry given, the hull
  // entry is skipped without an error and the load still succeeds.
  EXPECT_TRUE(loadShader("base", {.vs = "mainVS", .hs = "mainHS", .gs = "mainGS", .ps = "mainPS"}, shader));
  const std::string log = stopLog();
  EXPECT_THAT(log, Not(HasSubstr(".hs"))) << log;
  EXPECT_NE(shader.stage(ShaderStageKind::Vertex), nullptr);
  EXPECT_EQ(shader.stage(ShaderStageKind::Hull), nullptr);
  EXPECT_EQ(shader.stage(ShaderStageKind::Domain), nullptr);
  EXPECT_NE(shader.stage(ShaderStageKind::Geometry), nullptr);
  EXPECT_NE(shader.stage(ShaderStageKind::Pixel), nullptr);
}

TEST_F(ShaderLoaderTest, MissingOrDamagedStageFilesKeepEarlierStagesAndAreListed) {
  writeStageFile(ShaderStageKind::Vertex, "vs_5_0", "basemainVS", "mainVS");
  // A vertex stage stored as a pixel stage file, and bytes that are no bytecode at all.
  writeFile("data/binShaders/swappedmainPS.ps", compiledTestStage(ShaderStageKind::Vertex, "vs_5_0", "mainVS"));
  // The bytes must be long enough and wrong enough to reach the reflection and be rejected there.
  writeFile("data/binShaders/noisemainVS.vs", std::vector<std::uint8_t>(64, 0x5A));
  Shader shader(adapter()), swapped(adapter()), noise(adapter());
  startLog();
  EXPECT_FALSE(loadShader("base", {.vs = "mainVS", .ps = "mainPS"}, shader));
  EXPECT_FALSE(loadShader("swapped", {.ps = "mainPS"}, swapped));
  // The pixel file of this program does not exist either, yet only the vertex file is listed
  // below: the loader stops at the first stage that fails.
  EXPECT_FALSE(loadShader("noise", {.vs = "mainVS", .ps = "mainPS"}, noise));
  const std::string log = stopLog();
  EXPECT_THAT(log, HasSubstr("File not Found <data//binShaders//basemainPS.ps>"));
  EXPECT_THAT(log, HasSubstr("Damaged shader file <data//binShaders//swappedmainPS.ps>: bytecode of the vertex stage, "
                             "not of the pixel stage\n"));
  // The reflection says what is wrong with the bytes, then the loader names the file.
  EXPECT_THAT(log, testing::ContainsRegex("D3D11: D3DReflect: not shader bytecode: [^\n]+\n"
                                          "Damaged shader file <data//binShaders//noisemainVS.vs>: not shader "
                                          "bytecode\n"));
  // The vertex stage was attached before the pixel file turned out to be missing, and it stays
  // attached although the load returned false.
  EXPECT_NE(shader.stage(ShaderStageKind::Vertex), nullptr);
  EXPECT_EQ(shader.stage(ShaderStageKind::Pixel), nullptr);
  EXPECT_EQ(swapped.stage(ShaderStageKind::Pixel), nullptr);
  EXPECT_EQ(shaderLoadFailures,
            (std::vector<std::string>{"data//binShaders//basemainPS.ps", "data//binShaders//swappedmainPS.ps",
                                      "data//binShaders//noisemainVS.vs"}));
  // Failed files leave no blob behind under their key, so a later load cannot pick up a bad one.
  EXPECT_EQ(findShaderBlob("basemainPS"), nullptr);
  EXPECT_EQ(findShaderBlob("noisemainVS"), nullptr);
}

TEST_F(ShaderLoaderTest, SourcePathCompilesIntoTheRegistry) {
  writeFile("data/shaders/base.hlsl", std::string(kTestShaderSource));
  writeStageFile(ShaderStageKind::Vertex, "vs_5_0", "basemainVS", "mainVS");
  Shader fromFile(adapter()), fromSource(adapter()), missing(adapter());
  // Registers the vertex blob from its file first, so that the compile below has an entry to
  // replace.
  ASSERT_TRUE(loadShader("base", {.vs = "mainVS"}, fromFile));
  // A blob read from its stage file is named after the file, a compiled one after its key (the
  // old blob's memory may well hold the new one, so its address tells nothing).
  ASSERT_NE(findShaderBlob("basemainVS"), nullptr);
  EXPECT_EQ(findShaderBlob("basemainVS")->name, "data//binShaders//basemainVS.vs");

  EXPECT_TRUE(loadShaderFromSource("base", {.vs = "mainVS", .gs = "mainGS", .ps = "mainPS"}, fromSource));
  EXPECT_NE(fromSource.stage(ShaderStageKind::Geometry), nullptr);
  EXPECT_NE(fromSource.stage(ShaderStageKind::Pixel), nullptr);
  ASSERT_NE(findShaderBlob("basemainPS"), nullptr);
  // The name has changed from the file path to the key, which shows that compiling replaced the
  // registered blob instead of reusing it.
  EXPECT_EQ(findShaderBlob("basemainVS")->name, "basemainVS");

  startLog();
  EXPECT_FALSE(loadShaderFromSource("missing", {.vs = "mainVS", .ps = "mainPS"}, missing));
  const std::string log = stopLog();
  EXPECT_THAT(log, HasSubstr("File not Found <data//shaders//missing.hlsl>"));
  EXPECT_THAT(log, HasSubstr("Shader compilation fail"));
  EXPECT_EQ(missing.stage(ShaderStageKind::Vertex), nullptr);
  // A failed compile is reported through the return value and the log; the list holds failed stage
  // files only.
  EXPECT_TRUE(shaderLoadFailures.empty());
}

}  // namespace
