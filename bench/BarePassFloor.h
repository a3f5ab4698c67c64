#pragma once
// The floor a scene's passes are measured against: one bare full-screen pass (a solid fill)
// into a 16-bit float target of the given size, waited for by reading the target back.

#include "engine/Adapter.h"
#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/GpuResource.h"
#include "engine/RenderTargetSet.h"
#include "engine/Shader.h"
#include "toolkit/PassSetup.h"
#include "toolkit/ShaderLoader.h"
#include "tools/headless/TextureReadback.h"

#include <chrono>
#include <memory>

class BarePassFloor {
public:
  BarePassFloor(int width, int height)
      : target_(createPassTarget(currentAdapter, width, height, kFormatRGBA16F)),
        fill_(std::make_unique<Shader>(currentAdapter)),
        readback_(currentAdapter, target_.get()) {
    ShaderEntryPoints entries;
    entries.vs = "mainVS";
    entries.ps = "mainPS";
    loadShader("solidFill", entries, *fill_);
  }

  // Seconds of one pass, its read-back included.
  double passSeconds() {
    const auto start = std::chrono::steady_clock::now();
    Context& context = *currentAdapter->context;
    context.bindTargets(RenderTargetSet(0, 0, target_.get(), nullptr, 0));
    ConstantBuffer& constants = passConstants(*fill_, 0);
    const float colour[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    constants.map();
    constants.setVariable("gColor", colour);
    constants.unmap();
    context.drawFullScreen(fill_.get(), 3);
    context.unbindTargets();
    readback_.read();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  // Seconds of the read-back alone.
  double readbackSeconds() {
    const auto start = std::chrono::steady_clock::now();
    readback_.read();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

private:
  std::unique_ptr<GpuResource> target_;
  std::unique_ptr<Shader> fill_;
  TextureReadback readback_;
};
