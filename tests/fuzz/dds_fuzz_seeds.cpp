// Writes the DDS seed corpus: one small file per header kind and legacy layout.

#include "tests/fuzz/SeedCorpus.h"

#include <vector>

int main(int argc, char** argv) {
  const std::optional<std::string> folder = seedFolder(argc, argv);
  if (!folder) return kSeedUsageStatus;
  using Bytes = std::vector<std::uint8_t>;
  // Holds 256 entries of 4 bytes, shared by the two palette seeds, which differ in having 1 or 2
  // bytes per pixel.
  const Bytes palette(1024, 0x5A);
  // Each pixel block is sized to match its header, so a reader gets past the length checks and
  // into the layout code. For dxt5-mips, the 8x8 level has four 16-byte blocks and the three
  // smaller levels take one each: 64 + 3 * 16 = 112. For dx10-volume, depth halves along with the
  // sides: 4 * 4 * 4 * 4 + 2 * 2 * 2 * 4 + 4 = 292. For dx10-array, three elements of 16 + 4 bytes
  // make 60. Change a size, mip count or array count and the byte count has to follow.
  const struct {
    const char* name;
    DdsFixture file;
  } seeds[] = {
      {"dxt1", DdsFixture(4, 4).fourCc("DXT1").pixels(Bytes(8, 0x33))},
      {"dxt5-mips", DdsFixture(8, 8).fourCc("DXT5").mips(4).pixels(Bytes(112, 0x71))},
      {"dxt3-cube", DdsFixture(4, 4).fourCc("DXT3").caps2(0xFE00).pixels(Bytes(96, 0x12))},
      {"bgra", DdsFixture(2, 2).masks(0x41, 32, 0xff0000, 0xff00, 0xff, 0xff000000).pixels(Bytes(16, 0x80))},
      {"xbgr-mips", DdsFixture(4, 2).mips(3).masks(0x40, 32, 0xff, 0xff00, 0xff0000, 0).pixels(Bytes(44, 9))},
      {"rgb24", DdsFixture(3, 2).masks(0x40, 24, 0xff0000, 0xff00, 0xff, 0).pixels(Bytes(18, 0x44))},
      {"r3g3b2", DdsFixture(3, 3).masks(0x40, 8, 0xe0, 0x1c, 0x3, 0).pixels(Bytes(9, 0xA9))},
      {"a8r3g3b2", DdsFixture(2, 2).masks(0x40, 16, 0xe0, 0x1c, 0x3, 0xff00).pixels(Bytes(8, 0xE3))},
      {"bgr565", DdsFixture(2, 2).masks(0x40, 16, 0xf800, 0x7e0, 0x1f, 0).pixels(Bytes(8, 0xF1))},
      {"bgra4444", DdsFixture(2, 2).masks(0x41, 16, 0xf00, 0xf0, 0xf, 0xf000).pixels(Bytes(8, 0x21))},
      {"a4l4", DdsFixture(2, 2).masks(0x20000, 8, 0xf, 0, 0, 0xf0).pixels(Bytes(4, 0x5A))},
      {"l16", DdsFixture(2, 2).masks(0x20000, 16, 0xffff, 0, 0, 0).pixels(Bytes(8, 0x11))},
      {"a8l8", DdsFixture(2, 2).masks(0x20001, 16, 0xff, 0, 0, 0xff00).pixels(Bytes(8, 0x22))},
      {"p8", DdsFixture(2, 2).masks(0x20, 8, 0, 0, 0, 0).palette(palette).pixels(Bytes(4, 1))},
      {"a8p8", DdsFixture(2, 2).masks(0x20, 16, 0, 0, 0, 0).palette(palette).pixels(Bytes(8, 2))},
      {"uyvy", DdsFixture(4, 2).fourCc("UYVY").pixels(Bytes(16, 0x10))},
      {"rgba16f", DdsFixture(2, 1).fourCcNumber(113).pixels(Bytes(16, 0x3C))},
      {"dx10-array", DdsFixture(2, 2).mips(2).dx10(28, 3, 0, 3).pixels(Bytes(60, 7))},
      {"dx10-cube", DdsFixture(4, 4).dx10(71, 3, 0x4, 1).pixels(Bytes(48, 0x19))},
      {"dx10-1d", DdsFixture(8, 1).dx10(61, 2, 0, 2).pixels(Bytes(16, 3))},
      {"dx10-volume", DdsFixture(4, 4).volume(4).mips(3).dx10(87, 4, 0, 1).pixels(Bytes(292, 6))},
      {"dx10-nv12", DdsFixture(4, 4).dx10(103, 3, 0, 1).pixels(Bytes(24, 0x40))},
      {"dx10-r10g10b10a2", DdsFixture(2, 2).dx10(24, 3, 0, 1, 2).pixels(Bytes(16, 0xC3))},
  };
  // Names must stay unique in the table, because each becomes the file name and a repeated one
  // would write to the same path.
  for (const auto& seed : seeds) writeSeed(*folder, std::string(seed.name) + ".dds", seed.file.bytes());
  return 0;
}
