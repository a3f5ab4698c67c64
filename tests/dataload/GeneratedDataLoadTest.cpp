// The generated models and cube map read back through the program's own readers.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/DdsReader.h"
#include "engine/WicReader.h"
#include "toolkit/LwoReader.h"
#include "tools/meshgen/ContactSheet.h"
#include "tools/meshgen/Models.h"

namespace meshgen {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ModelEntry. Failure messages then show the file name instead of raw bytes.
void PrintTo(const ModelEntry& entry, std::ostream* out) { *out << entry.fileName; }

}  // namespace meshgen

namespace {

std::string dataPath(const std::string& relative) { return std::string(HALVANE_SOURCE_DIR) + "/data/" + relative; }

// Each catalogue entry becomes its own test, so one bad file does not hide the results of the
// others.
class LoadedModel : public testing::TestWithParam<meshgen::ModelEntry> {};

// Compares the file on disk with a model built afresh in memory by the same catalogue entry, so a
// file left over from an earlier generator can fail here.
TEST_P(LoadedModel, MatchesTheGeneratedLayersSurfacesAndNormals) {
  std::string path = dataPath(std::string("meshes/") + GetParam().fileName);
  std::ifstream file(path, std::ios::binary);
  // Opening a missing file does not throw; the vector then stays empty and the reader is given a
  // size of zero.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::unique_ptr<Mesh> mesh = readLwoData(path.c_str(), bytes.data(), bytes.size());
  ASSERT_TRUE(mesh) << "build the meshes target first";
  lwo2::Object object = GetParam().build();
  // The counts are asserted, not just expected, because the loops below index both sides with the
  // same subscript.
  ASSERT_EQ(mesh->layers.size(), object.layers.size());
  ASSERT_EQ(mesh->surfaces.size(), object.surfaces.size());
  for (size_t s = 0; s < object.surfaces.size(); ++s) {
    EXPECT_EQ(mesh->surfaces[s].name, object.surfaces[s].name);
    EXPECT_FLOAT_EQ(mesh->surfaces[s].smoothingAngle, object.surfaces[s].smoothingAngle);
  }
  for (size_t l = 0; l < object.layers.size(); ++l) {
    const MeshLayer& layer = *mesh->layers[l];
    const lwo2::Layer& expected = object.layers[l];
    EXPECT_EQ(layer.number, expected.number);
    // A layer without a parent is an empty optional in the built model but the kNoParent value in
    // the loaded one.
    EXPECT_EQ(layer.parent, expected.parent.value_or(MeshLayer::kNoParent));
    ASSERT_EQ(layer.points.size(), expected.points.size());
    ASSERT_EQ(layer.polygons.size(), expected.polygons.size());
    // A layer has one normal map if the built layer names one, and otherwise none.
    EXPECT_EQ(layer.normalMaps.size(), expected.normalMapName.empty() ? 0u : 1u);
    for (size_t p = 0; p < layer.polygons.size(); ++p) {
      const MeshPolygon& polygon = layer.polygons[p];
      // The corner loop below runs to the loaded count, so this is settled first.
      ASSERT_EQ(static_cast<size_t>(polygon.cornerCount), expected.polygons[p].corners.size());
      ASSERT_NE(polygon.surface, nullptr);
      // The loaded polygon points at its surface while the built one holds an index, so the two
      // are matched by name.
      EXPECT_EQ(polygon.surface->name, object.surfaces[expected.polygons[p].surface].name);
      // Groups that the layer does not write to the file must read back as 0.
      EXPECT_EQ(polygon.smoothingGroup, expected.writeSmoothingGroups ? expected.polygons[p].smoothingGroup : 0);
      float faceLength = std::sqrt(polygon.normal[0] * polygon.normal[0] + polygon.normal[1] * polygon.normal[1] +
                                   polygon.normal[2] * polygon.normal[2]);
      // A degenerate polygon without a unit normal stops the test here, before its normal is used
      // in the dot products.
      ASSERT_NEAR(faceLength, 1.0f, 1e-3f) << "polygon " << p;
      for (int c = 0; c < polygon.cornerCount; ++c) {
        const float* n = polygon.corners[c].normal;
        // Checked apart from the dot product, since an infinite component could still give a
        // positive result there.
        ASSERT_TRUE(std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2]));
        // Smoothed or not, a corner normal leans the way of its face.
        ASSERT_GT(n[0] * polygon.normal[0] + n[1] * polygon.normal[1] + n[2] * polygon.normal[2], 0.0f)
            << "polygon " << p << " corner " << c;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, LoadedModel, testing::ValuesIn(meshgen::modelCatalog()),
                         [](const testing::TestParamInfo<meshgen::ModelEntry>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the extension is cut and hyphens are replaced. File names
                           // must remain distinct after that, as duplicate test names are
                           // rejected.
                           std::string name = info.param.fileName;
                           name = name.substr(0, name.find('.'));
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// Widens byte by byte, which is right for ASCII paths only.
std::u16string widen(const std::string& path) { return std::u16string(path.begin(), path.end()); }

// Halving 1024 down to 1 gives 11 levels, and 6 faces of 11 levels make the 66 slices expected at
// the end.
TEST(LoadedCubeMap, IsSixFacesOfB8G8R8A8WithTheFullMipChain) {
  std::u16string wide = widen(dataPath("textures/blue1024_nohdr.dds"));
  ImageInfo info;
  DecodedImage image;
  ASSERT_EQ(readDdsImage(wide.c_str(), 0, &info, image), S_OK);
  EXPECT_EQ(info.width, 1024u);
  EXPECT_EQ(info.height, 1024u);
  EXPECT_EQ(info.arraySize, 6u);
  EXPECT_EQ(info.mipLevels, 11u);
  EXPECT_EQ(info.format, 87u);
  EXPECT_TRUE(info.isCube());
  EXPECT_EQ(image.sliceCount(), 66u);
}

class LoadedCard : public testing::TestWithParam<std::string> {};

// The imaging layer must hand the texture cache B8G8R8A8_UNORM (87): an sRGB-tagged or non-RGBA
// file would come back in a format the cache does not map.
TEST_P(LoadedCard, DecodesToB8G8R8A8WithOneLevel) {
  // WIC needs COM initialised on the calling thread. SUCCEEDED also accepts S_FALSE, the result
  // when the thread has already done so, as this body runs once per card.
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  ImageInfo info;
  DecodedImage image;
  ASSERT_EQ(readWicImage(widen(dataPath("textures/" + GetParam())).c_str(), 0, &info, image), S_OK);
  EXPECT_EQ(info.format, 87u);
  EXPECT_EQ(info.mipLevels, 1u);
  EXPECT_EQ(info.arraySize, 1u);
  EXPECT_GT(info.width, 0u);
  EXPECT_GT(info.height, 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, LoadedCard, testing::ValuesIn(meshgen::cardFileNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           // The same name rule as for the models: cut at the first dot, hyphens
                           // to underscores.
                           std::string name = info.param.substr(0, info.param.find('.'));
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
