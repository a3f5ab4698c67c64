/*
 * Checks that loadMesh reads a model file once and then answers from the global meshCache, that
 * releaseMeshes leaves null entries, and that an unreadable model ends the program. The fixture
 * empties the cache around each test, since an entry left by an earlier one would hide the file
 * access.
 */
#include "toolkit/MeshCache.h"

#include "tests/toolkit/DataDirFixture.h"
#include "tests/toolkit/LwoFixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;

class MeshCacheTest : public DataDirFixture<> {
protected:
  void SetUp() override {
    DataDirFixture<>::SetUp();
    meshCache.clear();
  }
  void TearDown() override {
    meshCache.clear();
    DataDirFixture<>::TearDown();
  }

  static LwoWriter triangle() {
    LwoWriter w;
    w.tags({"a"}).points({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}).polygons({{0, 1, 2}}).polygonTags("SURF", {{0, 0}});
    return w.surface("a");
  }
};

TEST_F(MeshCacheTest, ReadsEachModelOnceAndReleasesToNull) {
  writeFile("data/meshes/tri.lwo", triangle().file());
  startLog();
  Mesh* first = loadMesh("tri.lwo");
  Mesh* second = loadMesh("tri.lwo");
  const std::string log = stopLog();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(count(log, "Open file <data//meshes//tri.lwo> for read"), 1) << log;
  EXPECT_EQ(first->layers[0]->polygons.size(), 1u);

  releaseMeshes();
  // The entry stays under its key with a null pointer, so code that walks the cache must expect
  // null.
  ASSERT_EQ(meshCache.size(), 1u);
  EXPECT_EQ(meshCache.begin()->second, nullptr);
}

using MeshCacheDeathTest = MeshCacheTest;

TEST_F(MeshCacheDeathTest, UnreadableModelsEndTheProgramNamingTheFile) {
  // The explicit length 12 keeps the zero bytes, at which a plain C string would end.
  writeFile("data/meshes/notlwo.lwo", std::string("FORM\0\0\0\4LWOB", 12));
  std::vector<std::uint8_t> cut = triangle().file();
  cut.pop_back();
  writeFile("data/meshes/cut.lwo", cut);
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"missing.lwo", "File not Found <data//meshes//missing.lwo>"},
      {"notlwo.lwo", "Wrong file type! <data//meshes//notlwo.lwo>\n"},
      {"cut.lwo", "Malformed LWO2 file <data//meshes//cut.lwo>: chunk SURF"},
  };
  for (const auto& c : cases) {
    // The load runs in a child process, so its exit leaves this process and its cache alone. Both
    // messages must appear in the child's stderr.
    EXPECT_EXIT(loadMesh(c.name), ::testing::ExitedWithCode(1),
                ::testing::AllOf(HasSubstr(c.reason),
                                 HasSubstr(std::string("Fatal error: Could not load model <data//meshes//") + c.name)));
  }
}

}  // namespace
