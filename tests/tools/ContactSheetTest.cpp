#include "tools/meshgen/ContactSheet.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tools/meshgen/Models.h"

namespace {

// Pixels of a region that differ from the sheet's flat background.
size_t drawnPixels(const datagen::RgbaImage& sheet, int left, int top, int width, int height) {
  const uint8_t* background = sheet.at(0, sheet.height - 1);
  size_t count = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x)
      if (std::memcmp(sheet.at(x, y), background, 3) != 0) ++count;
  return count;
}

TEST(ContactSheet, ShowsEveryModelAndTheCards) {
  datagen::RgbaImage sheet = meshgen::makeContactSheet(std::string(HALVANE_SOURCE_DIR) + "/data/textures");
  ASSERT_EQ(sheet.width, 2048);
  // Two rows of 512-pixel tiles under 28-pixel labels, then the cards.
  ASSERT_GT(sheet.height, 2 * 540 + 600);
  for (size_t i = 0; i < meshgen::modelCatalog().size(); ++i) {
    int left = static_cast<int>(i % 4) * 512;
    int top = static_cast<int>(i / 4) * 540 + 28;
    EXPECT_GT(drawnPixels(sheet, left, top, 512, 512), 512u * 512 / 20) << meshgen::modelCatalog()[i].fileName;
  }
  EXPECT_GT(drawnPixels(sheet, 0, 1080, 1800, 400), 200000u);
}

}  // namespace
