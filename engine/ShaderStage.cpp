/*
 * Turns a stage blob into the matching Direct3D shader object, choosing the device's create method
 * by stage kind and keeping the result under the common ID3D11DeviceChild base.
 */
#include "engine/ShaderStage.h"

#include "engine/Adapter.h"
#include "engine/Log.h"

namespace {

// T is deduced from the create method passed in, so one body serves the six stage kinds, whose
// create methods differ only in the interface they return.
template <class T>
D3D11Ref<ID3D11DeviceChild> createStage(ID3D11Device* device,
                                        HRESULT (ID3D11Device::*create)(const void*, SIZE_T, ID3D11ClassLinkage*, T**),
                                        const ShaderBlob& blob) {
  D3D11Ref<T> shader;
  const HRESULT hr = (device->*create)(blob.bytes.data(), blob.bytes.size(), nullptr, shader.put());
  KX_CHECK(SUCCEEDED(hr) && shader, "shader stage creation failed");
  return shader.get();
}

}  // namespace

ShaderStage::ShaderStage(Adapter* owner, const ShaderBlob& blob) : adapter(owner), stage(blob.stage) {
  ID3D11Device* device = adapter->device.get();
  switch (stage) {
    case ShaderStageKind::Vertex: shader = createStage(device, &ID3D11Device::CreateVertexShader, blob); break;
    case ShaderStageKind::Hull: shader = createStage(device, &ID3D11Device::CreateHullShader, blob); break;
    case ShaderStageKind::Domain: shader = createStage(device, &ID3D11Device::CreateDomainShader, blob); break;
    case ShaderStageKind::Geometry: shader = createStage(device, &ID3D11Device::CreateGeometryShader, blob); break;
    case ShaderStageKind::Pixel: shader = createStage(device, &ID3D11Device::CreatePixelShader, blob); break;
    case ShaderStageKind::Compute: shader = createStage(device, &ID3D11Device::CreateComputeShader, blob); break;
    // Reached by None, the default kind of a ShaderBlob that was never given a stage.
    default: kestrix::programmingError("shader stage kind outside 0-5", __FILE__, __LINE__);
  }
  // The length is passed along, so the name needs no terminator.
  if (!blob.name.empty())
    shader->SetPrivateData(WKPDID_D3DDebugObjectName, static_cast<UINT>(blob.name.size()), blob.name.data());
}
