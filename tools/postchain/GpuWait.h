#pragma once
// Waits until the draws into a target have finished, at a small fixed cost: one texel of the
// target is copied into a 1 x 1 target, which is read back.

#include <memory>

class Adapter;
class GpuResource;
class Shader;
class TextureReadback;

namespace postchain {

class GpuWait {
public:
  explicit GpuWait(Adapter* adapter);
  ~GpuWait();
  GpuWait(const GpuWait&) = delete;
  GpuWait& operator=(const GpuWait&) = delete;

  void until(GpuResource* drawn);

private:
  Adapter* adapter_;
  std::unique_ptr<Shader> copy_;
  std::unique_ptr<GpuResource> texel_;
  std::unique_ptr<TextureReadback> readback_;
};

}  // namespace postchain
