// Writes the LWO2 seed corpus: layers with and without parents, several point and polygon
// chunks, wide indices, every polygon-tag type, normal maps, surfaces with and without a
// smoothing angle, skipped chunks, and one file of each refused kind.

#include "tests/fuzz/SeedCorpus.h"
#include "tests/toolkit/LwoFixture.h"

#include <string>

int main(int argc, char** argv) {
  const std::optional<std::string> corpus = seedFolder(argc, argv);
  if (!corpus) return kSeedUsageStatus;
  const std::string folder = *corpus + "/";

  LwoWriter plain;
  plain.tags({"a"}).points({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}).polygons({{0, 1, 2}});
  plain.polygonTags("SURF", {{0, 0}}).surface("a", 0.5f);
  plain.save(folder + "triangle.lwo");

  LwoWriter layered;
  layered.tags({"kask", "inner"}).layer(0, "body").points({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  layered.chunk("BBOX", LwoBytes().vec12(0, 0, 0).vec12(1, 1, 0));
  layered.polygons({{0, 1, 2, 3}, {0, 2, 3}}).points({{2, 2, 2}, {3, 2, 2}, {2, 3, 2}}).polygons({{0, 1, 2}}, true);
  layered.polygonTags("SURF", {{0, 1}}, true).polygonTags("SMGP", {{0, 2}}).polygonTags("PART", {{0, 0}});
  layered.normalMap({{0, 0, 0, 0, 1}}, true);
  layered.chunk("VMAP", LwoBytes().id("TXUV").u2(2).s0("uv").vx(0).f4(0).f4(0)).chunk("ABCD", LwoBytes().u4(1));
  layered.layer(1, "visor", 0).points({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}).polygons({{0, 1, 2}});
  layered.polygonTags("SURF", {{0, 0}}).surface("kask", 1.0f).surface("inner");
  layered.save(folder + "layers.lwo");

  std::vector<std::uint8_t> cut = layered.file();
  cut.resize(cut.size() / 2);
  LwoWriter(plain).chunkWithSize("POLS", 0xFFFFFFF8u, LwoBytes().id("FACE")).save(folder + "huge-chunk.lwo");
  LwoWriter(plain).polygons({{0, 1, 7}}).save(folder + "point-out-of-range.lwo");
  LwoWriter(plain).normalMap({{0, 0, 1, 0, 0}}, false, 2).save(folder + "normal-dimension-2.lwo");
  writeSeed(*corpus, "cut.lwo", cut);
  return 0;
}
