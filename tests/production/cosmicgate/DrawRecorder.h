#pragma once
// A device context that records, in call order, the draws (with the vertex shader bound) and
// the unmaps of the constant buffers it is told to watch (with the bytes written), passing
// every call on; in the adapter's place while it lives.

#include "engine/ConstantBuffer.h"
#include "tools/headless/ForwardingDeviceContext.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

class DrawRecorder final : public ForwardingDeviceContext {
public:
  struct Call {
    enum Kind { Draw, Unmap } kind;
    ID3D11VertexShader* vertexShader = nullptr;  // Draw
    const ConstantBuffer* constants = nullptr;   // Unmap
    std::vector<std::uint8_t> bytes;             // Unmap: the buffer's contents

    // A matrix variable as the program reads it (setMatrix writes the transpose).
    Matrix4 matrix(const char* name) const {
      Matrix4 stored;
      std::memcpy(stored.m, bytes.data() + constants->variables.at(name).offset, sizeof stored.m);
      return stored.transposed();
    }
    Vector4 vector(const char* name) const {
      Vector4 value;
      std::memcpy(&value, bytes.data() + constants->variables.at(name).offset, sizeof value);
      return value;
    }
  };

  explicit DrawRecorder(Adapter& adapter) : ForwardingDeviceContext(adapter.immediateContext.get()), use(adapter, *this) {}

  void watch(const ConstantBuffer& constants) { watched[static_cast<ID3D11Resource*>(constants.buffer.get())] = &constants; }

  // The draws made with the vertex shader, each with the watched unmaps since the draw before.
  std::vector<std::vector<const Call*>> drawsWith(ID3D11VertexShader* shader) const {
    std::vector<std::vector<const Call*>> draws;
    std::vector<const Call*> pending;
    for (const Call& call : calls) {
      if (call.kind == Call::Unmap) {
        pending.push_back(&call);
        continue;
      }
      if (call.vertexShader == shader) draws.push_back(pending);
      pending.clear();
    }
    return draws;
  }

  int unmapsOf(const ConstantBuffer& constants) const {
    int count = 0;
    for (const Call& call : calls) count += call.kind == Call::Unmap && call.constants == &constants;
    return count;
  }

  void VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const* instances, UINT count) override {
    vertexShader = shader;
    next->VSSetShader(shader, instances, count);
  }
  HRESULT Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP type, UINT flags,
              D3D11_MAPPED_SUBRESOURCE* mapped) override {
    const HRESULT result = next->Map(resource, subresource, type, flags, mapped);
    if (result == S_OK) mappedData[resource] = mapped->pData;
    return result;
  }
  void Unmap(ID3D11Resource* resource, UINT subresource) override {
    const auto found = watched.find(resource);
    if (found != watched.end()) {
      const auto* data = static_cast<const std::uint8_t*>(mappedData.at(resource));
      calls.push_back({Call::Unmap, nullptr, found->second, {data, data + found->second->size}});
    }
    next->Unmap(resource, subresource);
  }

  std::vector<Call> calls;

private:
  void beforeDraw() override { calls.push_back({Call::Draw, vertexShader, nullptr, {}}); }

  DeviceContextOverride use;
  ID3D11VertexShader* vertexShader = nullptr;
  std::map<const ID3D11Resource*, void*> mappedData;
  std::map<const ID3D11Resource*, const ConstantBuffer*> watched;
};
