/*
 * Checks how geometry flags are decoded into a Direct3D topology and an index format, and that
 * invalid flags stop the program. No device is needed, since only the flag functions and a
 * constructor run.
 */
#include "engine/Geometry.h"
#include "engine/RenderTargetSet.h"

#include <gtest/gtest.h>

TEST(GeometryFlags, KindAndIndexWidthGiveTopologyAndIndexFormat) {
  struct Case {
    GeometryFlags flags;
    D3D11_PRIMITIVE_TOPOLOGY topology;
    DXGI_FORMAT index;
  };
  // Bits 8 to 11 hold the primitive kind. 0x10000 selects 16-bit indices and 0x20000 32-bit ones;
  // with both set 16-bit wins, and with neither there is no index format. Kind 8 is a patch list
  // with its control point count in the low bits: Direct3D numbers these from 33 for one point, so
  // three give 35.
  const Case cases[] = {
      {0x10300, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST, DXGI_FORMAT_R16_UINT},
      {0x20300, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST, DXGI_FORMAT_R32_UINT},
      {0x30300, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST, DXGI_FORMAT_R16_UINT},
      {0x20600, D3D11_PRIMITIVE_TOPOLOGY_LINELIST_ADJ, DXGI_FORMAT_R32_UINT},
      {0x100, D3D11_PRIMITIVE_TOPOLOGY_POINTLIST, DXGI_FORMAT_UNKNOWN},
      {0x200, D3D11_PRIMITIVE_TOPOLOGY_LINELIST, DXGI_FORMAT_UNKNOWN},
      {0x400, D3D11_PRIMITIVE_TOPOLOGY_LINESTRIP, DXGI_FORMAT_UNKNOWN},
      {0x500, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, DXGI_FORMAT_UNKNOWN},
      {0x700, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST_ADJ, DXGI_FORMAT_UNKNOWN},
      {0x800 | 3, static_cast<D3D11_PRIMITIVE_TOPOLOGY>(35), DXGI_FORMAT_UNKNOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.flags);
    EXPECT_EQ(topologyOf(c.flags), c.topology);
    EXPECT_EQ(indexFormatOf(c.flags), c.index);
  }
}

TEST(GeometryFlagsDeathTest, KindsOutsideTheTableStop) {
  // Kinds 0 and 9 lie on either side of the valid range 1 to 8, while 0x800 is a valid kind with
  // zero control points.
  EXPECT_DEATH(topologyOf(0x000), "primitive kind");
  EXPECT_DEATH(topologyOf(0x900), "primitive kind");
  EXPECT_DEATH(topologyOf(0x800), "control points");
}

TEST(RenderTargetSetDeathTest, ColourTargetZeroIsRequired) {
  EXPECT_DEATH(RenderTargetSet(kClearColor, 0, nullptr, nullptr, 0), "colour target 0");
}
