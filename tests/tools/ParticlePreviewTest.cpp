/*
 * Runs the particlepreview tool as a separate process, reads back the PNG it writes and judges the
 * picture by its size, opacity, number of colours and the tint of its upper and lower parts.
 */
#include "tests/support/ScratchFolder.h"
#include "tests/tools/ExternalTool.h"
#include "tools/toolsupport/PngFile.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(ParticlePreview, WritesALitFieldUnderTheSky) {
  const ScratchFolder folder;
  const std::string path = folder.file("nested/preview.png");
  std::string output;
  ASSERT_TRUE(runCommand(std::string(HALVANE_BINARY_DIR) + "/tools/particlepreview/particlepreview '" + path + "' 2>&1",
                         output))
      << output;
  datagen::RgbaImage image;
  ASSERT_TRUE(datagen::readPngAsRgba(path, image));
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 360);

  std::set<std::uint32_t> colours;
  int warm = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.at(x, y);
      // Packs red, green and blue into one integer so that the set counts distinct colours; alpha
      // is left out and checked on its own.
      colours.insert(p[0] | p[1] << 8 | p[2] << 16);
      EXPECT_EQ(p[3], 255);
      // Only the lower half counts: red 200 with blue 110 passes because 200 > 190, while a grey
      // pixel cannot.
      if (y > image.height / 2 && p[0] > p[2] + 80) ++warm;
    }
  EXPECT_GT(colours.size(), 2000u);
  // The sky box fills the top; the orange light pools on the plates below.
  const std::uint8_t* sky = image.at(image.width / 2, 2);
  EXPECT_GT(sky[2], sky[0] + 40);
  EXPECT_GT(warm, 200);
}

}  // namespace
