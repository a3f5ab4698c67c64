/*
 * Makes the CPU wait by asking for a pixel that depends on the drawn target: the read in until()
 * cannot deliver it before the draws it was copied from are done.
 */
#include "tools/postchain/GpuWait.h"

#include "engine/Adapter.h"
#include "engine/GpuResource.h"
#include "engine/Shader.h"
#include "toolkit/PostEffectPass.h"
#include "toolkit/TextureReadback.h"

namespace postchain {

GpuWait::GpuWait(Adapter* adapter)
    : adapter_(adapter),
      copy_(loadPassProgram(adapter, "copy", "VS", "PS")),
      texel_(createPassTarget(adapter, 1, 1, kFormatRGBA8)),
      readback_(std::make_unique<TextureReadback>(adapter, texel_.get())) {}

// Defined here, where the types behind the unique_ptr members are complete; the header only
// declares them.
GpuWait::~GpuWait() = default;

void GpuWait::until(GpuResource* drawn) {
  setPostTexture(copy_.get(), 0, drawn, kSamplerPointClamp);
  runPostPass(adapter_->context.get(), copy_.get(), texel_.get());
  readback_->read();
}

}  // namespace postchain
