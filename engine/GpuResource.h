#pragma once
// A texture or buffer made from a GpuResourceDesc on the adapter's device. Its shader view,
// render-target views (one per array slice) and depth view are made when first asked for and
// kept until the resource is deleted.

#include "engine/GpuResourceDesc.h"
#include "platform/D3D11.h"
#include "platform/D3D11Ref.h"

#include <cstddef>
#include <string>
#include <vector>

class Adapter;

// The most initial-data entries (array items x mip levels) a resource takes.
constexpr std::size_t kMaxSubresources = 128;

// Render-target views: one per array slice, for the six faces of a cube.
constexpr std::int32_t kMaxRenderTargetSlices = 6;

// One entry per mip level of every array item: start, row pitch and slice pitch within one
// contiguous block of size bytes. desc must be completed (mip levels and bits per element
// set). The walk must fit the block and the entry table (programming errors otherwise).
std::vector<D3D11_SUBRESOURCE_DATA> initialDataEntries(const GpuResourceDesc& desc, const void* data,
                                                       std::size_t size);

class GpuResource {
public:
  // initialData (size bytes) may be null; immutable resources require it.
  GpuResource(Adapter* adapter, const GpuResourceDesc& description, const void* initialData = nullptr,
              std::size_t initialDataSize = 0);
  GpuResource(const GpuResource&) = delete;
  GpuResource& operator=(const GpuResource&) = delete;

  // 4 for the block-compressed formats, else 1.
  std::int32_t blockDimension() const;

  // Null for buffers.
  ID3D11ShaderResourceView* shaderResourceView();
  ID3D11RenderTargetView* renderTargetView(std::int32_t arraySlice);
  ID3D11DepthStencilView* depthStencilView();

  // Names the device resource for a debug device's messages and for debuggers.
  void setName(const std::string& name);

  // Wraps a device resource: releases the one held and keeps a reference of its own.
  void setResource(ID3D11Resource* wrapped);

  // The device buffer, for buffer resources.
  ID3D11Buffer* buffer() const { return static_cast<ID3D11Buffer*>(resource.get()); }

  GpuResourceDesc desc;
  DXGI_FORMAT resourceFormat = DXGI_FORMAT_UNKNOWN;
  DXGI_FORMAT viewFormat = DXGI_FORMAT_UNKNOWN;
  DXGI_FORMAT depthViewFormat = DXGI_FORMAT_UNKNOWN;
  // Declared in reverse of their release: the resource, the shader view, the render-target
  // views, then the depth view.
  D3D11Ref<ID3D11DepthStencilView> depthView;
  D3D11Ref<ID3D11RenderTargetView> renderTargetViews[kMaxRenderTargetSlices];
  D3D11Ref<ID3D11ShaderResourceView> shaderView;
  D3D11Ref<ID3D11Resource> resource;
  Adapter* adapter = nullptr;

private:
  void create(const void* initialData, std::size_t initialDataSize);
};
