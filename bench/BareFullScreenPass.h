#pragma once
// The floor the benches measure passes against: one full-screen fill of a four-channel half-float
// target with the "solidFill" program, waited for by reading the target back.

#include "engine/Adapter.h"
#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/GpuResource.h"
#include "engine/RenderTargetSet.h"
#include "engine/Shader.h"
#include "toolkit/PassSetup.h"
#include "toolkit/TextureReadback.h"

#include <chrono>
#include <cstdint>
#include <memory>

class BareFullScreenPass {
public:
  // The target of that size, its read-back and the program, drawn once: the driver finishes a
  // program at its first draw, which stays out of the timings.
  BareFullScreenPass(Adapter* adapter, std::int32_t width, std::int32_t height)
      : adapter_(adapter),
        target_(createPassTarget(adapter, width, height, kFormatRGBA16F)),
        readback_(adapter, target_.get()),
        fill_(loadPassProgram(adapter, "solidFill", "mainVS", "mainPS")) {
    run();
  }

  // One pass, not waited for.
  void draw() {
    adapter_->context->bindTargets(RenderTargetSet(0, 0, target_.get(), nullptr, 0));
    ConstantBuffer* constants = fill_->constantBuffers[0].get();
    const float colour[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    constants->map();
    constants->setVariable("gColor", colour);
    constants->unmap();
    adapter_->context->drawFullScreen(fill_.get(), 3);
    adapter_->context->unbindTargets();
  }

  GpuResource* target() const { return target_.get(); }

  // Seconds of one pass.
  double run() {
    const auto start = std::chrono::steady_clock::now();
    draw();
    readback_.read();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  // The mean seconds of a few passes.
  double mean() {
    constexpr int kRuns = 8;
    double seconds = 0.0;
    for (int i = 0; i < kRuns; ++i) seconds += run() / kRuns;
    return seconds;
  }

private:
  Adapter* adapter_;
  std::unique_ptr<GpuResource> target_;
  TextureReadback readback_;
  std::unique_ptr<Shader> fill_;
};
