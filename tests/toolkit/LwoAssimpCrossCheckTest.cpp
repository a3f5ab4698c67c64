// Reads a fixture model with both our reader and Assimp's command-line tool (raw import, one
// mesh per layer here) and compares polygon and corner counts per layer and the point bounds.

#include "toolkit/LwoReader.h"

#include "tests/support/ScratchFolder.h"
#include "tests/toolkit/LwoFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

// What the tool's text says about the model: one pair for each mesh in printed order, and the
// bounds of the whole scene. Without the bounds lines the points stay zero, which cannot match a
// model that reaches from -1 to 4 in x.
struct AssimpReport {
  std::vector<std::array<std::size_t, 2>> meshes;  // {vertices, faces}
  std::array<float, 3> minimum{}, maximum{};
};

// Appends all that the tool prints to output, error text included because of 2>&1. True needs a
// started pipe and exit status 0. A shell that cannot find the program also exits non-zero, so a
// missing tool gives false with the shell's message in output.
bool runAssimp(const std::string& path, std::string& output) {
  const std::string command = "assimp info '" + path + "' -r 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
  return pclose(pipe) == 0;
}

AssimpReport parseReport(const std::string& output) {
  AssimpReport report;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    // This is the first bracket of either kind. On a mesh line that is the round one of "():", so
    // the mesh branch looks up '[' for itself and only the point branch scans from here.
    const std::size_t open = line.find_first_of("[(");
    if (open == std::string::npos) continue;
    std::size_t vertices, faces;
    std::array<float, 3> point;
    // Mesh lines: "    0 (): [vertices / bones / faces | primitive types]".
    if (line.find("): [") != std::string::npos &&
        std::sscanf(line.c_str() + line.find('['), "[%zu / %*u / %zu", &vertices, &faces) == 2) {
      // The bone count, read by %*u, is neither stored nor counted by sscanf, so a result of 2
      // means vertices and faces.
      report.meshes.push_back({vertices, faces});
    } else if ((line.rfind("Minimum point", 0) == 0 || line.rfind("Maximum point", 0) == 0) &&
               std::sscanf(line.c_str() + open, "(%f %f %f)", &point[0], &point[1], &point[2]) == 3) {
      (line[1] == 'i' ? report.minimum : report.maximum) = point;
    }
  }
  return report;
}

TEST(LwoAssimpCrossCheck, LayerCountsAndBoundsAgree) {
  LwoWriter w;
  w.tags({"kask", "inner", "szyba"});
  w.layer(0, "helmet").points({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0.5f, 0.5f, -2}});
  w.chunk("BBOX", LwoBytes().vec12(0, 0, -2).vec12(1, 1, 0));
  w.polygons({{0, 1, 2, 3}, {0, 4, 1}, {1, 4, 2}, {2, 4, 3}, {3, 4, 0}});
  w.polygonTags("SURF", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
  w.chunk("VMAP", LwoBytes().id("TXUV").u2(2).s0("uv").vx(0).f4(0).f4(0));
  w.chunk("XTRA", LwoBytes().u4(7));
  // No polygon uses point (9, 9, 9), so it must not widen the bounds; the largest x and y that
  // count are 4 and 2.
  w.layer(1, "ring", 0).points({{3, 0, 0}, {3, 2, 0}, {4, 0, 0}, {3, 0, 3}, {9, 9, 9}});
  w.polygons({{0, 1, 2}, {0, 2, 3}, {1, 2, 3}}, true).polygonTags("SURF", {{0, 1}, {1, 1}, {2, 1}}, true);
  w.layer(2, "visor", 1).points({{-1, -1, -1}, {-1, 0, -1}, {0, -1, -1}});
  w.polygons({{0, 1, 2}}).polygonTags("SURF", {{0, 2}});
  w.surface("kask", 1.0f).surface("inner").surface("szyba", 0.5f);

  const ScratchFolder folder;
  const std::string path = folder.file("cross_check.lwo");
  w.save(path);
  std::string output;
  if (!runAssimp(path, output)) GTEST_SKIP() << "assimp info failed or is missing: " << output;
  const AssimpReport report = parseReport(output);

  const std::vector<std::uint8_t> bytes = w.file();
  std::unique_ptr<Mesh> mesh = readLwoData(path.c_str(), bytes.data(), bytes.size());
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(report.meshes.size(), mesh->layers.size()) << output;
  std::array<float, 3> low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
  for (std::size_t i = 0; i < mesh->layers.size(); ++i) {
    const MeshLayer& layer = *mesh->layers[i];
    // The raw import makes one vertex per polygon corner: layer 0 has 5 points but 4 + 4 * 3 = 16
    // corners, so 16 is expected.
    EXPECT_EQ(report.meshes[i][0], layer.corners.size()) << "layer " << i;
    EXPECT_EQ(report.meshes[i][1], layer.polygons.size()) << "layer " << i;
    // Assimp bounds only the points that polygons use, with z mirrored into its right-handed space.
    for (const MeshCorner& corner : layer.corners) {
      const MeshPoint& p = layer.points[static_cast<std::size_t>(corner.point)];
      const float v[3] = {p.x, p.y, -p.z};
      for (std::size_t k = 0; k < 3; ++k) {
        low[k] = std::min(low[k], v[k]);
        high[k] = std::max(high[k], v[k]);
      }
    }
  }
  // The bounds span all layers. With z mirrored, the helmet's tip at -2 gives the high 2 and the
  // ring's point at 3 gives the low -3.
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(report.minimum[k], low[k]) << output;
    EXPECT_FLOAT_EQ(report.maximum[k], high[k]) << output;
  }
}

}  // namespace
