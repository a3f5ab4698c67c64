// Checks the model files the build wrote into data/meshes.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>

#include "tests/support/ScratchFolder.h"
#include "tests/tools/ExternalTool.h"
#include "tests/tools/IffChunks.h"
#include "tools/lwo2/LwoWriter.h"
#include "tools/meshgen/Models.h"

namespace meshgen {

// Declared in the namespace of ModelEntry so that gtest finds it by argument-dependent lookup. The
// definition is in ModelGeometryTest.cpp, so both must be linked into the same program.
void PrintTo(const ModelEntry& entry, std::ostream* out);

}  // namespace meshgen

namespace {

std::string meshPath(const std::string& name) { return std::string(HALVANE_SOURCE_DIR) + "/data/meshes/" + name; }

class ModelFile : public testing::TestWithParam<meshgen::ModelEntry> {};

// Vertices are counted per polygon corner, not per shared point: two triangles with a common edge
// count six.
struct AssimpMesh {
  size_t vertices;
  size_t faces;
};

// The "Meshes:" table of `assimp info -r`: one mesh per layer and used surface.
std::vector<AssimpMesh> assimpMeshes(const std::string& output) {
  std::vector<AssimpMesh> meshes;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    // The counts follow the bracket, four characters after the match: "): [24 / 0 / 8" yields 24
    // vertices, 0 bones and 8 faces. Lines without the marker, or without three numbers behind it,
    // are skipped.
    size_t open = line.find("): [");
    if (open == std::string::npos) continue;
    AssimpMesh mesh{};
    unsigned long bones = 0;
    if (std::sscanf(line.c_str() + open + 4, "%zu / %lu / %zu", &mesh.vertices, &bones, &mesh.faces) == 3)
      meshes.push_back(mesh);
  }
  return meshes;
}

TEST_P(ModelFile, ReadsBackThroughAssimpWithTheSameCounts) {
  std::string output;
  // -r imports without post-processing; joined vertices would break the per-corner count. 2>&1
  // puts the tool's error text into the failure message.
  ASSERT_TRUE(runCommand("assimp info '" + meshPath(GetParam().fileName) + "' -r 2>&1", output)) << output;
  std::vector<AssimpMesh> expected;
  lwo2::Object object = GetParam().build();
  // Layers outside, surfaces inside: the results are compared by position, so this has to be the
  // order in which the importer lists its meshes.
  for (const lwo2::Layer& layer : object.layers)
    for (uint16_t surface = 0; surface < object.surfaces.size(); ++surface) {
      AssimpMesh mesh{0, 0};
      for (const lwo2::Polygon& polygon : layer.polygons)
        if (polygon.surface == surface) {
          ++mesh.faces;
          mesh.vertices += polygon.corners.size();
        }
      // A surface that no polygon of this layer uses gives no mesh, so it must not take a place in
      // the list.
      if (mesh.faces > 0) expected.push_back(mesh);
    }
  std::vector<AssimpMesh> read = assimpMeshes(output);
  ASSERT_EQ(read.size(), expected.size()) << output;
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].faces, expected[i].faces) << "mesh " << i;
    EXPECT_EQ(read[i].vertices, expected[i].vertices) << "mesh " << i;
  }
}

TEST_P(ModelFile, StoresEveryLayersPointsAndABoundingBox) {
  // A malformed file splits into an empty list, which the next line turns into a failure.
  std::vector<IffChunk> chunks = splitIffChunks(readWholeFile(meshPath(GetParam().fileName)));
  ASSERT_FALSE(chunks.empty());
  lwo2::Object object = GetParam().build();
  size_t layer = 0;
  for (size_t i = 0; i < chunks.size(); ++i) {
    if (chunks[i].id != "LAYR") continue;
    // Stops at a surplus layer before it is used as an index; the final comparison catches missing
    // ones.
    ASSERT_LT(layer, object.layers.size());
    ASSERT_LT(i + 2, chunks.size());
    EXPECT_EQ(chunks[i + 1].id, "PNTS");
    // A point is three 4-byte floats, 12 bytes, and the box is two such points, 24 bytes.
    EXPECT_EQ(chunks[i + 1].data.size(), 12 * object.layers[layer].points.size());
    EXPECT_EQ(chunks[i + 2].id, "BBOX");
    EXPECT_EQ(chunks[i + 2].data.size(), 24u);
    ++layer;
  }
  EXPECT_EQ(layer, object.layers.size());
}

INSTANTIATE_TEST_SUITE_P(Files, ModelFile, testing::ValuesIn(meshgen::modelCatalog()),
                         [](const testing::TestParamInfo<meshgen::ModelEntry>& info) {
                           // gtest accepts only letters, digits and underscores here:
                           // "tet-v5_calibrated.lwo" becomes "tet_v5_calibrated". Two files that
                           // end up with the same name would be rejected as duplicates.
                           std::string name = info.param.fileName;
                           name = name.substr(0, name.find('.'));
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// The chunk forms the model reader has to handle all occur somewhere in the set.
TEST(ModelFiles, TogetherExerciseEveryReaderPath) {
  // Labels of everything met in any file. One file need not hold every form, so the check comes
  // after the loop over all of them.
  std::set<std::string> seen;
  for (const meshgen::ModelEntry& entry : meshgen::modelCatalog()) {
    std::vector<IffChunk> chunks = splitIffChunks(readWholeFile(meshPath(entry.fileName)));
    ASSERT_FALSE(chunks.empty()) << entry.fileName;
    for (const IffChunk& chunk : chunks) {
      seen.insert(chunk.id);
      // The first four bytes name the kind of tag or map, such as SURF, SMGP or TXUV. The minimum
      // keeps a shorter chunk from being read past its end.
      std::string head(chunk.data.begin(), chunk.data.begin() + std::min<size_t>(4, chunk.data.size()));
      if (chunk.id == "PTAG" || chunk.id == "VMAD" || chunk.id == "VMAP") seen.insert(chunk.id + " " + head);
      if (chunk.id == "LAYR") {
        // number, flags, pivot, S0 name, then an optional parent.
        size_t at = 16;
        while (at < chunk.data.size() && chunk.data[at] != 0) ++at;
        // Steps over the NUL and, where needed, a pad byte. "base" ends at 20, and 5 bytes with
        // its NUL are odd, so it moves to 22; "child" ends at 21, 6 bytes are even, and it also
        // moves to 22. Two bytes left after that are the parent.
        at += (at - 16 + 1) % 2 == 0 ? 1 : 2;
        seen.insert(at + 2 == chunk.data.size() ? "LAYR with parent" : "LAYR without parent");
      }
      if (chunk.id == "TAGS")
        for (size_t at = 0; at < chunk.data.size();) {
          // The length without the NUL decides: "kask" has 4, so NUL and pad follow and the next
          // string is at 6; "inner" has 5 and needs no pad.
          size_t end = at;
          while (chunk.data[end] != 0) ++end;
          seen.insert((end - at) % 2 == 0 ? "TAGS padded" : "TAGS unpadded");
          at = end + 1 + ((end - at) % 2 == 0 ? 1 : 0);
        }
      if (chunk.id == "SURF") {
        bool smoothed = false;
        // Looks at every byte offset instead of walking the subchunks; the bound also covers
        // chunks shorter than four bytes.
        for (size_t i = 0; i + 4 <= chunk.data.size(); ++i)
          smoothed = smoothed || std::string(chunk.data.begin() + static_cast<long>(i),
                                             chunk.data.begin() + static_cast<long>(i) + 4) == "SMAN";
        seen.insert(smoothed ? "SURF with SMAN" : "SURF without SMAN");
      }
    }
    // A long index somewhere.
    for (const IffChunk& chunk : chunks)
      if (chunk.id == "POLS")
        for (size_t i = 4; i + 1 < chunk.data.size(); i += 2)
          if (chunk.data[i] == 0xFF) seen.insert("long VX");
  }
  // "long VX" stands for an 0xFF in the high byte of a two-byte step behind the polygon type,
  // where the four-byte index form begins; a low byte of 0xFF does not count.
  for (const char* path : {"LAYR with parent", "LAYR without parent", "TAGS padded", "TAGS unpadded",
                           "BBOX", "PTAG SURF", "PTAG SMGP", "VMAD NORM", "VMAP TXUV", "DESC",
                           "SURF with SMAN", "SURF without SMAN", "long VX"})
    EXPECT_TRUE(seen.count(path)) << path;
}

// Two runs of the program write the same bytes, and they are what the model library encodes.
TEST(ModelFiles, GeneratorWritesTheSameBytesEveryRun) {
  const ScratchFolder first("first");
  const ScratchFolder second("second");
  std::string program = std::string(HALVANE_BINARY_DIR) + "/tools/meshgen/meshgen --out ";
  std::string output;
  ASSERT_TRUE(runCommand(program + "'" + first.path().string() + "'", output)) << output;
  ASSERT_TRUE(runCommand(program + "'" + second.path().string() + "'", output)) << output;
  for (const meshgen::ModelEntry& entry : meshgen::modelCatalog()) {
    std::vector<uint8_t> bytes = readWholeFile(first.file(entry.fileName));
    // Comparing inside EXPECT_TRUE makes a mismatch print the file name instead of two whole
    // files.
    EXPECT_TRUE(bytes == readWholeFile(second.file(entry.fileName))) << entry.fileName;
    EXPECT_TRUE(bytes == lwo2::encodeObject(entry.build())) << entry.fileName;
  }
}

}  // namespace
