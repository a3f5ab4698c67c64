/*
 * Fills a pass's targets from one colour target and an optional depth target; colour targets 1 to
 * 3 stay null.
 */
#include "engine/RenderTargetSet.h"

#include "engine/GpuResource.h"
#include "engine/Log.h"

RenderTargetSet::RenderTargetSet(ClearFlags flags, std::uint32_t packedColor, GpuResource* color0,
                                 GpuResource* depthTarget, std::int32_t slice)
    : depth(depthTarget), color{color0, nullptr, nullptr, nullptr}, clearFlags(flags), arraySlice(slice),
      clearDepth(1.0f), clearStencil(0) {
  KX_CHECK(color0 != nullptr, "target set without colour target 0");
  width = color0->desc.width;
  height = color0->desc.height;
  // Red is the top byte: 0xFF800040 gives about 1, 0.502, 0 and 0.251.
  for (int i = 0; i < 4; ++i) clearColor[i] = static_cast<float>((packedColor >> (24 - 8 * i)) & 0xFFu) / 255.0f;
}
