/*
 * Checks the format lookups against a table of expected DXGI formats and element sizes, then their
 * behaviour for codes the table lacks. Translation to DXGI formats needs a table entry, while bit
 * sizes are worked out from the code itself, so the two fail on different inputs.
 */
#include "engine/Format.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
  FormatCode code;
  DXGI_FORMAT resource;
  DXGI_FORMAT view;
  DXGI_FORMAT depthView;
  // Block formats count bits per pixel here: a BC1 block of 8 bytes covers 16 pixels, so 64 / 16 =
  // 4. blockBytes is 0 for formats without blocks.
  int bitsPerElement;
  unsigned blockBytes;
};

const FormatCase kCases[] = {
    {0, DXGI_FORMAT_UNKNOWN, DXGI_FORMAT_UNKNOWN, DXGI_FORMAT_UNKNOWN, 0, 0},
    {0x10201, DXGI_FORMAT_R8_UNORM, DXGI_FORMAT_R8_UNORM, DXGI_FORMAT_R8_UNORM, 8, 0},
    {0x10204, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_FORMAT_R8G8B8A8_UNORM, 32, 0},
    {0x10207, DXGI_FORMAT_B8G8R8A8_UNORM, DXGI_FORMAT_B8G8R8A8_UNORM, DXGI_FORMAT_B8G8R8A8_UNORM, 32, 0},
    {0x10506, DXGI_FORMAT_R24G8_TYPELESS, DXGI_FORMAT_R24_UNORM_X8_TYPELESS, DXGI_FORMAT_D24_UNORM_S8_UINT, 32, 0},
    {0x11103, DXGI_FORMAT_BC1_UNORM, DXGI_FORMAT_BC1_UNORM, DXGI_FORMAT_BC1_UNORM, 4, 8},
    {0x11204, DXGI_FORMAT_BC2_UNORM, DXGI_FORMAT_BC2_UNORM, DXGI_FORMAT_BC2_UNORM, 8, 16},
    {0x11304, DXGI_FORMAT_BC3_UNORM, DXGI_FORMAT_BC3_UNORM, DXGI_FORMAT_BC3_UNORM, 8, 16},
    {0x71103, DXGI_FORMAT_BC1_UNORM_SRGB, DXGI_FORMAT_BC1_UNORM_SRGB, DXGI_FORMAT_BC1_UNORM_SRGB, 4, 8},
    {0x71204, DXGI_FORMAT_BC2_UNORM_SRGB, DXGI_FORMAT_BC2_UNORM_SRGB, DXGI_FORMAT_BC2_UNORM_SRGB, 8, 16},
    {0x71304, DXGI_FORMAT_BC3_UNORM_SRGB, DXGI_FORMAT_BC3_UNORM_SRGB, DXGI_FORMAT_BC3_UNORM_SRGB, 8, 16},
    {0x50302, DXGI_FORMAT_R16G16_FLOAT, DXGI_FORMAT_R16G16_FLOAT, DXGI_FORMAT_R16G16_FLOAT, 32, 0},
    {0x50304, DXGI_FORMAT_R16G16B16A16_FLOAT, DXGI_FORMAT_R16G16B16A16_FLOAT, DXGI_FORMAT_R16G16B16A16_FLOAT, 64, 0},
    {0x50404, DXGI_FORMAT_R32G32B32A32_FLOAT, DXGI_FORMAT_R32G32B32A32_FLOAT, DXGI_FORMAT_R32G32B32A32_FLOAT, 128, 0},
};

}  // namespace

TEST(Format, TableGivesTheThreeDxgiFormatsAndElementSizes) {
  for (const FormatCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    DXGI_FORMAT resource, view, depthView;
    formatToDxgi(c.code, resource, view, depthView);
    EXPECT_EQ(resource, c.resource);
    EXPECT_EQ(view, c.view);
    EXPECT_EQ(depthView, c.depthView);
    EXPECT_EQ(formatBitsPerElement(c.code), c.bitsPerElement);
    EXPECT_EQ(formatBlockBytes(c.code), c.blockBytes);
  }
}

TEST(Format, CodeOutsideTheTableEndsTheProgram) {
  DXGI_FORMAT resource = DXGI_FORMAT_R8_UNORM, view = resource, depthView = resource;
  EXPECT_DEATH(formatToDxgi(0x10203, resource, view, depthView),
               "Fatal error: Programming error: Could not find format 0x10203");
  // Element sizes still follow the code's bytes for codes outside the table.
  EXPECT_EQ(formatBitsPerElement(0x10203), 24);
  // Layouts 5 and 6 count as a single channel. Class 4 has 32-bit channels, as 0x50404 gives 4 x
  // 32 = 128, so 0x50405 gives 32, while 0x10203 above gives 3 x 8 = 24.
  EXPECT_EQ(formatBitsPerElement(0x50405), 32);
  EXPECT_EQ(formatBitsPerElement(0x10106), 8);
}

TEST(FormatDeathTest, LayoutOrClassOutsideTheListIsAProgrammingError) {
  // Each code is wrong in one byte only: layout 8 comes with the known class 2, and class 6 with
  // the known layout 4.
  EXPECT_DEATH(formatBitsPerElement(0x10208), "layout");
  EXPECT_DEATH(formatBitsPerElement(0x10604), "class");
}
