#pragma once
// The device shader object of one stage.

#include "engine/ShaderBlob.h"
#include "platform/D3D11.h"
#include "platform/D3D11Ref.h"

class Adapter;

class ShaderStage {
public:
  // Creates the shader of the blob's stage kind (0-5); anything else or a failed creation is a
  // programming error.
  ShaderStage(Adapter* adapter, const ShaderBlob& blob);
  ShaderStage(const ShaderStage&) = delete;
  ShaderStage& operator=(const ShaderStage&) = delete;

  template <class T>
  T* as() const {
    return static_cast<T*>(shader.get());
  }

  D3D11Ref<ID3D11DeviceChild> shader;
  Adapter* adapter = nullptr;
  ShaderStageKind stage = ShaderStageKind::None;
};
