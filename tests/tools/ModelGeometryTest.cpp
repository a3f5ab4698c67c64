/*
 * Builds the models in memory and checks their shape without reading a file. The EveryModel tests
 * run over the whole catalogue and demand closed, outward-wound meshes without degenerate
 * polygons; the Models tests pin size, position and orientation of single models to what the
 * scenes need. Both work on the layers of a freshly built object, often reduced to a bounding box
 * or to a volume per piece, and share no state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string>

#include "tools/meshgen/Models.h"

namespace meshgen {

// Names the parameter in gtest's messages, which would otherwise show the raw bytes of the entry.
// It is not inline, so this must stay the only definition; GeneratedModelFilesTest.cpp declares
// it.
void PrintTo(const ModelEntry& entry, std::ostream* out) { *out << entry.fileName; }

}  // namespace meshgen

namespace {

using datagen::Vec3;

// Starts inside out so that the first point sets both corners; without any point, low stays above
// high.
struct Bounds {
  Vec3 low{1e30f, 1e30f, 1e30f};
  Vec3 high{-1e30f, -1e30f, -1e30f};
  void add(Vec3 p) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
};

Bounds boundsOf(const lwo2::Layer& layer) {
  Bounds bounds;
  for (Vec3 p : layer.points) bounds.add(p);
  return bounds;
}

// Signed volume per connected piece, by the reader's normal rule (P1 - P0) x (Plast - P0).
std::vector<double> pieceVolumes(const lwo2::Layer& layer) {
  // Union-find over the point indices: all corners of a polygon are joined to its first one, so
  // polygons that share points end up under one root. find shortens the path as it climbs. Points
  // that no polygon uses get no volume.
  std::vector<size_t> parent(layer.points.size());
  std::iota(parent.begin(), parent.end(), 0);
  auto find = [&](size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (const lwo2::Polygon& polygon : layer.polygons)
    for (uint32_t corner : polygon.corners) parent[find(corner)] = find(polygon.corners[0]);
  std::map<size_t, double> volumes;
  for (const lwo2::Polygon& polygon : layer.polygons) {
    Vec3 p0 = layer.points[polygon.corners[0]];
    // Splits the polygon into a fan around its first corner. Each triangle adds the signed volume
    // of the tetrahedron it forms with the origin: (1,0,0), (0,1,0), (0,0,1) gives 1/6, the
    // reverse order -1/6. The sum is the piece's volume only for a closed surface.
    for (size_t i = 1; i + 1 < polygon.corners.size(); ++i) {
      Vec3 p1 = layer.points[polygon.corners[i]];
      Vec3 p2 = layer.points[polygon.corners[i + 1]];
      // Kept per piece, because in a single total a large piece would hide a small one that is
      // inside out.
      volumes[find(polygon.corners[0])] += dot(p0, cross(p1 - p0, p2 - p0)) / 6.0;
    }
  }
  std::vector<double> result;
  for (const auto& [piece, volume] : volumes) result.push_back(volume);
  return result;
}

class EveryModel : public testing::TestWithParam<meshgen::ModelEntry> {};

TEST_P(EveryModel, IsClosedConsistentlyWoundAndOutward) {
  lwo2::Object object = GetParam().build();
  for (const lwo2::Layer& layer : object.layers) {
    // Counts directed edges: triangle 0, 1, 2 enters 0-1, 1-2 and 2-0. In a closed, consistently
    // wound surface the neighbour runs along each edge the other way, so 0-1 appears once and 1-0
    // once.
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (const lwo2::Polygon& polygon : layer.polygons)
      for (size_t i = 0; i < polygon.corners.size(); ++i)
        ++edges[{polygon.corners[i], polygon.corners[(i + 1) % polygon.corners.size()]}];
    for (const auto& [edge, count] : edges) {
      ASSERT_EQ(count, 1) << layer.name << ": edge " << edge.first << "-" << edge.second << " used twice";
      // Edges go by point index, so two points at the same place leave the seam open.
      ASSERT_EQ(edges.count({edge.second, edge.first}), 1u)
          << layer.name << ": edge " << edge.first << "-" << edge.second << " is open";
    }
    // Runs after the edge checks, since a volume means nothing for an open surface.
    for (double volume : pieceVolumes(layer)) EXPECT_GT(volume, 1e-6) << layer.name << " is wound inside out";
  }
}

TEST_P(EveryModel, UploadsOnlyTrianglesOrTheDocumentedQuads) {
  lwo2::Object object = GetParam().build();
  // The name is compared with the catalogue's, so a renamed quad model would be held to three
  // corners.
  size_t corners = std::string(GetParam().fileName) == "art_deco_body_med_quads.lwo" ? 4 : 3;
  for (const lwo2::Layer& layer : object.layers)
    for (const lwo2::Polygon& polygon : layer.polygons) ASSERT_EQ(polygon.corners.size(), corners);
}

TEST_P(EveryModel, HasNoDegeneratePolygons) {
  lwo2::Object object = GetParam().build();
  for (const lwo2::Layer& layer : object.layers)
    for (const lwo2::Polygon& polygon : layer.polygons) {
      Vec3 p0 = layer.points[polygon.corners[0]];
      // The same corners as in the reader's normal rule. A length near zero means that they lie on
      // a line and no usable normal comes out.
      Vec3 n = cross(layer.points[polygon.corners[1]] - p0, layer.points[polygon.corners.back()] - p0);
      ASSERT_GT(length(n), 1e-7f) << GetParam().fileName << " layer " << layer.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Models, EveryModel, testing::ValuesIn(meshgen::modelCatalog()),
                         [](const testing::TestParamInfo<meshgen::ModelEntry>& info) {
                           std::string name = info.param.fileName;
                           // Cuts the extension and replaces hyphens, because gtest rejects other
                           // characters in a test name.
                           name = name.substr(0, name.find('.'));
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// layer is a position in Object::layers, counted from 0.
struct SurfaceUse {
  const char* fileName;
  size_t layer;
  std::vector<std::string> surfaces;
};

TEST(Models, SelectedSurfacesHavePolygonsInTheirLayers) {
  const SurfaceUse uses[] = {
      {"gate3.lwo", 0, {"outer", "inner"}},
      {"kask_separated.lwo", 0, {"kask", "postac", "skafander"}},
      {"kask_separated.lwo", 1, {"szyba"}},
      {"obelisk.lwo", 0, {"Bubble", "Inner", "Ship"}},
      {"tet-v5_calibrated.lwo", 0, {"Weirdness", "outer", "dark"}},
  };
  for (const SurfaceUse& use : uses) {
    // Begin and end come from separate calls, so modelCatalog has to return a reference to one
    // container. The conversion to std::string compares the text, not the pointers.
    auto entry = std::find_if(meshgen::modelCatalog().begin(), meshgen::modelCatalog().end(),
                              [&](const meshgen::ModelEntry& e) { return use.fileName == std::string(e.fileName); });
    ASSERT_NE(entry, meshgen::modelCatalog().end());
    lwo2::Object object = entry->build();
    ASSERT_GT(object.layers.size(), use.layer);
    for (const std::string& name : use.surfaces) {
      auto surface = std::find_if(object.surfaces.begin(), object.surfaces.end(),
                                  [&](const lwo2::Surface& s) { return s.name == name; });
      ASSERT_NE(surface, object.surfaces.end()) << use.fileName << " lacks " << name;
      // Polygons refer to a surface by its position in the object's list.
      auto index = static_cast<uint16_t>(surface - object.surfaces.begin());
      const auto& polygons = object.layers[use.layer].polygons;
      EXPECT_TRUE(std::any_of(polygons.begin(), polygons.end(),
                              [&](const lwo2::Polygon& p) { return p.surface == index; }))
          << use.fileName << ": " << name << " is empty in layer " << use.layer;
    }
  }
}

TEST(Models, GateRingLiesAboutTheYAxisAndIsNotRotationallySymmetric) {
  lwo2::Object gate = meshgen::buildGateRing();
  Bounds bounds = boundsOf(gate.layers[0]);
  EXPECT_LT(bounds.high.y - bounds.low.y, 2.0f);
  // Together with the flat extent in y, these limits give a ring of about 9.8 outer radius lying
  // in the xz plane.
  EXPECT_NEAR(bounds.high.x, 9.8f, 0.2f);
  EXPECT_NEAR(bounds.low.z, -9.8f, 0.2f);
  float innermost = 1e30f;
  for (Vec3 p : gate.layers[0].points) innermost = std::min(innermost, std::hypot(p.x, p.z));
  EXPECT_GT(innermost, 6.0f);
  EXPECT_LT(innermost, 8.0f);
  // Turning by the tunnel's twist of pi/32 must not map the ring onto itself.
  const float twist = 3.14159265f / 32;
  size_t unmatched = 0;
  for (Vec3 p : gate.layers[0].points) {
    // Turns the point about the y axis by 5.625 degrees: (9.8, 0, 0) goes to about (9.75, 0,
    // 0.96). One point that lands on no other is enough to tell the turned ring from the original.
    Vec3 q{p.x * std::cos(twist) - p.z * std::sin(twist), p.y, p.x * std::sin(twist) + p.z * std::cos(twist)};
    bool found = std::any_of(gate.layers[0].points.begin(), gate.layers[0].points.end(),
                             [&](Vec3 r) { return length(r - q) < 1e-3f; });
    if (!found) ++unmatched;
  }
  EXPECT_GT(unmatched, 0u);
}

TEST(Models, HelmetBustFacesMinusZAtTheCameraScale) {
  lwo2::Object bust = meshgen::buildHelmetBust();
  ASSERT_GE(bust.layers.size(), 2u);
  // Fails for a missing parent as well as for a wrong one.
  EXPECT_EQ(bust.layers[1].parent, std::optional<uint16_t>(0));
  Bounds all = boundsOf(bust.layers[0]);
  EXPECT_NEAR(all.high.x - all.low.x, 4.8f, 0.6f);
  Bounds visor = boundsOf(bust.layers[1]);
  EXPECT_LT(visor.high.z, -0.5f);  // the glass sits on the face side
  EXPECT_GT(visor.low.y, 0.0f);
  EXPECT_LT(visor.high.y, 3.0f);
}

TEST(Models, CrystalStandsOnTheOriginAndStaysSmall) {
  lwo2::Object crystal = meshgen::buildCrystal();
  Bounds bounds = boundsOf(crystal.layers[0]);
  EXPECT_FLOAT_EQ(bounds.low.y, 0.0f);
  EXPECT_GT(bounds.high.y, 3.0f);
  EXPECT_LT(bounds.high.y, 6.0f);
  EXPECT_LT(bounds.high.x - bounds.low.x, 2.5f);
  // Drawn up to 90,000 times a frame.
  EXPECT_GE(crystal.layers[0].polygons.size(), 8u);
  // At 16 polygons, 90,000 copies already come to 1.44 million polygons a frame.
  EXPECT_LE(crystal.layers[0].polygons.size(), 16u);
}

TEST(Models, ObeliskIsAboutEightUnitsTallOverItsSunkenPlinth) {
  // The object is kept in a variable because layer refers into it; a reference into the temporary
  // result would dangle.
  const lwo2::Object obelisk = meshgen::buildObelisk();
  const lwo2::Layer& layer = obelisk.layers[0];
  Bounds bounds = boundsOf(layer);
  // The ground under the plinth lies 0.4 to 0.85 below the model's origin.
  EXPECT_LT(bounds.low.y, -0.85f);
  // The base has to reach below the deepest ground, 0.85 down, without going on much further.
  EXPECT_GT(bounds.low.y, -1.5f);
  EXPECT_NEAR(bounds.high.y, 9.0f, 1.0f);
  EXPECT_LT(bounds.high.x - bounds.low.x, 2.5f);
  // Above the plinth the shaft is thinner than the swarm circling its axis, out to 0.45.
  for (Vec3 p : layer.points) {
    // Skips the plinth and the tip, so the width limit holds only for points between 0.5 and 8.2.
    if (p.y <= 0.5f || p.y >= 8.2f) continue;
    EXPECT_LT(std::max(std::abs(p.x), std::abs(p.z)), 0.35f) << p.y;
  }
}

TEST(Models, BlobPiecesPointFiveWaysWithMarkersInside) {
  lwo2::Object blobs = meshgen::buildBlobs();
  // Five pieces, then five markers: the marker of piece j is layer 5 + j.
  ASSERT_EQ(blobs.layers.size(), 10u);
  std::vector<Vec3> directions;
  for (size_t j = 0; j < 5; ++j) {
    const lwo2::Layer& piece = blobs.layers[j];
    // The small z keeps normalize away from a zero vector if the points of a piece cancel out.
    Vec3 sum{0, 0, 0.001f};
    for (Vec3 p : piece.points) {
      sum += p;
      EXPECT_LT(length(p), 1.0f);
    }
    directions.push_back(normalize(sum));
    const lwo2::Layer& marker = blobs.layers[5 + j];
    ASSERT_FALSE(marker.points.empty());
    // A marker carries a position only; polygons here would be geometry to draw.
    EXPECT_TRUE(marker.polygons.empty());
    float distance = length(marker.points[0]);
    EXPECT_GE(distance, 0.2f);
    EXPECT_LE(distance, 0.4f);
    // A cosine above 0.9 keeps the marker within about 26 degrees of its piece's direction.
    EXPECT_GT(dot(normalize(marker.points[0]), directions.back()), 0.9f);
  }
  // Each pair once: a cosine below 0.5 means that the directions are more than 60 degrees apart.
  for (size_t a = 0; a < 5; ++a)
    for (size_t b = a + 1; b < 5; ++b) EXPECT_LT(dot(directions[a], directions[b]), 0.5f);
}

TEST(Models, StatueStandsElevenUnitsTallAndBothFormsAgree) {
  lwo2::Object smooth = meshgen::buildSmoothStatue();
  lwo2::Object plated = meshgen::buildPlatedStatue();
  Bounds bounds = boundsOf(smooth.layers[0]);
  EXPECT_NEAR(bounds.low.y, -5.0f, 0.1f);
  EXPECT_NEAR(bounds.high.y, 5.5f, 0.1f);
  EXPECT_LT(bounds.high.x, 2.5f);
  ASSERT_EQ(smooth.layers[0].points.size(), plated.layers[0].points.size());
  // Both forms have equally many points, and each quad of the plated one corresponds to two
  // triangles of the smooth one.
  EXPECT_EQ(smooth.layers[0].polygons.size(), 2 * plated.layers[0].polygons.size());
  EXPECT_FALSE(smooth.layers[0].normalRecords.empty());
  EXPECT_TRUE(smooth.layers[0].writeSmoothingGroups);
  // The exported normals are unit length.
  for (const lwo2::NormalRecord& record : smooth.layers[0].normalRecords)
    ASSERT_NEAR(length(record.normal), 1.0f, 1e-4f);
}

TEST(Models, PlatesAreFlatConvexQuads) {
  lwo2::Object plated = meshgen::buildPlatedStatue();
  const lwo2::Layer& layer = plated.layers[0];
  ASSERT_FALSE(layer.polygons.empty());
  for (const lwo2::Polygon& quad : layer.polygons) {
    Vec3 p[4];
    for (int i = 0; i < 4; ++i) p[i] = layer.points[quad.corners[static_cast<size_t>(i)]];
    Vec3 normal = normalize(cross(p[1] - p[0], p[3] - p[0]));
    float size = length(p[2] - p[0]);
    // The normal comes from corners 0, 1 and 3, so only corner 2 can leave the plane. The
    // tolerance grows with the diagonal but never drops below 1e-4.
    EXPECT_LT(std::fabs(dot(p[2] - p[0], normal)), 1e-4f * std::max(size, 1.0f));
    for (int i = 0; i < 4; ++i) {
      // Cross product of two successive edges, wrapping round at the last corner. At an inward
      // corner it points against the normal and the product turns negative.
      Vec3 turn = cross(p[(i + 1) % 4] - p[i], p[(i + 2) % 4] - p[(i + 1) % 4]);
      ASSERT_GT(dot(turn, normal), 0.0f) << "quad is not convex";
    }
  }
}

TEST(Models, TetraShellsAreCentredOnTheWorldOrigin) {
  lwo2::Object shells = meshgen::buildTetraShells();
  Vec3 mean;
  for (Vec3 p : shells.layers[0].points) mean += p;
  // The plain average of all points stands for the centre, so a shell with more points on one side
  // would shift it.
  mean = mean * (1.0f / static_cast<float>(shells.layers[0].points.size()));
  EXPECT_NEAR(mean.x, 0.0f, 0.01f);
  EXPECT_NEAR(mean.y, -17.5f, 0.01f);
  EXPECT_NEAR(mean.z, 0.0f, 0.01f);
  // The shot-0 camera, 25 world units (1.25 model units) from the centre, is inside every shell.
  Bounds bounds = boundsOf(shells.layers[0]);
  // The lower limit is 2 * 1.25 * 3 = 7.5 model units. A regular tetrahedron's inscribed sphere
  // has only a third of the radius of the one through its corners, so a width of twice the camera
  // distance would not be enough.
  EXPECT_GT(bounds.high.x - bounds.low.x, 2 * 1.25f * 3);
  EXPECT_LT(bounds.high.x - bounds.low.x, 20.0f);
}

}  // namespace
