/*
 * Creates a D3D11 texture or buffer from a description and makes its views on demand. The
 * constructor completes the description and finds the DXGI formats before it calls create, since
 * the initial-data walk, the creation calls and the views all read those completed values. Each
 * view is kept in its member after the first request and returned from there later. Broken rules
 * end in KX_CHECK, while running out of memory during creation is reported as a fatal error.
 */
#include "engine/GpuResource.h"

#include "engine/Adapter.h"
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <limits>

namespace {

// Bits 8-11 hold one usage number, not separate flags.
std::uint32_t usageBits(const GpuResourceDesc& desc) { return (desc.flags >> 8) & 0xFu; }

D3D11_USAGE usageOf(const GpuResourceDesc& desc) {
  switch (usageBits(desc)) {
    case 1: return D3D11_USAGE_IMMUTABLE;
    case 3: return D3D11_USAGE_DYNAMIC;
    case 4: kestrix::programmingError("CPU-readable resource usage is not supported", __FILE__, __LINE__);
    default: return D3D11_USAGE_DEFAULT;
  }
}

// D3D11 requires CPU write access on dynamic resources and forbids CPU access on default and
// immutable ones, so this must match usageOf.
UINT cpuAccessOf(const GpuResourceDesc& desc) { return usageBits(desc) == 3 ? UINT{D3D11_CPU_ACCESS_WRITE} : 0u; }

UINT bindFlagsOf(const GpuResourceDesc& desc) {
  UINT bind = 0;
  if (desc.flags & kResourceShaderRead) bind |= D3D11_BIND_SHADER_RESOURCE;
  if (desc.flags & kResourceIndexBuffer) bind |= D3D11_BIND_INDEX_BUFFER;
  if (desc.flags & kResourceVertexBuffer) bind |= D3D11_BIND_VERTEX_BUFFER;
  if (desc.flags & kResourceRenderTarget) bind |= D3D11_BIND_RENDER_TARGET;
  if (desc.flags & kResourceDepthStencil) bind |= D3D11_BIND_DEPTH_STENCIL;
  if (desc.flags & kResourceConstantBuffer) bind |= D3D11_BIND_CONSTANT_BUFFER;
  return bind;
}

// D3D11 needs an array size of at least 1, so 0 counts as a single item.
UINT items(const GpuResourceDesc& desc) { return static_cast<UINT>(std::max(desc.arraySize, 1)); }

// Halves the size per level, rounding down but not below 1: a size of 5 gives 5, 2, 1, 1. A height
// or depth of 0 counts as 1 too, so the same products serve 1D textures and buffers.
std::uint64_t levelSize(std::int32_t size, std::int32_t level) {
  return std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::max(size, 0)) >> level);
}

// Sizes are computed in 64 bits and narrowed here, so one that does not fit is reported instead of
// wrapping.
UINT checkedUint(std::uint64_t value, const char* what) {
  KX_CHECK(value <= std::numeric_limits<UINT>::max(), what);
  return static_cast<UINT>(value);
}

}  // namespace

// Expects tightly packed data: all levels of item 0, then all levels of item 1, and so on, the
// order in which D3D11 numbers subresources. The entries point into data without copying it, so
// the block must stay alive until the resource is created.
std::vector<D3D11_SUBRESOURCE_DATA> initialDataEntries(const GpuResourceDesc& desc, const void* data,
                                                       std::size_t size) {
  const std::uint64_t count = std::uint64_t{items(desc)} * static_cast<std::uint64_t>(desc.mipLevels);
  KX_CHECK(desc.mipLevels >= 1 && desc.mipLevels <= 32, "mip levels outside 1-32");
  // A cube with 10 levels needs 6 x 10 = 60 entries.
  KX_CHECK(count <= kMaxSubresources, "more than 128 initial-data entries");
  KX_CHECK(desc.bitsPerElement >= 0, "negative bits per element");
  const std::uint32_t blockBytes = formatBlockBytes(desc.format);
  std::vector<D3D11_SUBRESOURCE_DATA> entries;
  entries.reserve(static_cast<std::size_t>(count));
  std::uint64_t offset = 0;
  for (UINT item = 0; item < items(desc); ++item) {
    for (std::int32_t level = 0; level < desc.mipLevels; ++level) {
      const std::uint64_t width = levelSize(desc.width, level);
      const std::uint64_t height = levelSize(desc.height, level);
      const std::uint64_t depth = levelSize(desc.depth, level);
      std::uint64_t rowPitch, slicePitch;
      if (blockBytes != 0) {
        // Pitches of block formats count rows of blocks, with partial blocks rounded up. A BC1
        // level 10 texels wide has (10 + 3) / 4 = 3 blocks, so 24 bytes per row; a level 1 texel
        // wide still takes a whole block.
        rowPitch = std::max<std::uint64_t>(1, (width + 3) / 4) * blockBytes;
        slicePitch = rowPitch * std::max<std::uint64_t>(1, (height + 3) / 4);
      } else {
        rowPitch = width * static_cast<std::uint64_t>(desc.bitsPerElement) / 8;
        slicePitch = rowPitch * height;
      }
      const std::uint64_t levelBytes = slicePitch * depth;
      // Checked before the entry is added, so no entry reaches beyond the block. Bytes left over
      // after the last level are accepted.
      KX_CHECK(offset + levelBytes <= size, "initial data smaller than the description");
      entries.push_back({static_cast<const std::byte*>(data) + offset, checkedUint(rowPitch, "row pitch"),
                         checkedUint(slicePitch, "slice pitch")});
      offset += levelBytes;
    }
  }
  return entries;
}

GpuResource::GpuResource(Adapter* owner, const GpuResourceDesc& description, const void* initialData,
                         std::size_t initialDataSize)
    : desc(description), adapter(owner) {
  // A cube has six faces whatever array size the caller gave.
  if (desc.flags & kResourceCube) desc.arraySize = 6;
  // D3D11 would take 0 as a request for the full mip chain, but the data walk and the views need
  // the real number of levels.
  if (desc.mipLevels == 0) desc.mipLevels = 1;
  formatToDxgi(desc.format, resourceFormat, viewFormat, depthViewFormat);
  const std::int32_t formatBits = formatBitsPerElement(desc.format);
  // Format code 0 gives 0 bits, so a buffer without a format keeps the element size from its
  // description. If both sizes are known they must agree, because pitches and buffer sizes are
  // computed from this value.
  if (desc.bitsPerElement == 0)
    desc.bitsPerElement = formatBits;
  else
    KX_CHECK(formatBits == 0 || formatBits == desc.bitsPerElement, "bits per element differ from the format");
  create(initialData, initialDataSize);
}

void GpuResource::create(const void* initialData, std::size_t initialDataSize) {
  const D3D11_USAGE usage = usageOf(desc);
  KX_CHECK(usage != D3D11_USAGE_IMMUTABLE || initialData != nullptr, "immutable resource without initial data");
  std::vector<D3D11_SUBRESOURCE_DATA> entries;
  if (initialData) entries = initialDataEntries(desc, initialData, initialDataSize);
  // A wrapping object stops here with no device resource; setResource supplies it later. The
  // description and formats are already complete by then, and the checks above still apply.
  if (desc.creationFlags & kCreateWrapExisting) return;

  KX_CHECK(adapter && adapter->device, "resource without a device");
  ID3D11Device* device = adapter->device.get();
  const D3D11_SUBRESOURCE_DATA* data = entries.empty() ? nullptr : entries.data();
  const UINT bind = bindFlagsOf(desc);
  const UINT cpu = cpuAccessOf(desc);
  const UINT mips = static_cast<UINT>(desc.mipLevels);
  HRESULT hr;
  if (desc.flags & kResourceTexture) {
    const UINT width = static_cast<UINT>(desc.width);
    // The sizes choose the kind of texture: no height and no depth is 1D, a non-zero depth is 3D,
    // the rest is 2D. A 2D texture must therefore leave depth at 0, since a depth of 1 makes it
    // 3D.
    if (desc.height == 0 && desc.depth == 0) {
      const D3D11_TEXTURE1D_DESC d = {width, mips, items(desc), resourceFormat, usage, bind, cpu, 0};
      D3D11Ref<ID3D11Texture1D> texture;
      hr = device->CreateTexture1D(&d, data, texture.put());
      // The local reference ends with this block, so resource has to hold its own.
      resource = texture.get();
    } else if (desc.depth != 0) {
      const D3D11_TEXTURE3D_DESC d = {width, static_cast<UINT>(desc.height), static_cast<UINT>(desc.depth),
                                      mips, resourceFormat, usage, bind, cpu, 0};
      D3D11Ref<ID3D11Texture3D> texture;
      hr = device->CreateTexture3D(&d, data, texture.put());
      resource = texture.get();
    } else {
      // Six items mean a cube, here and in shaderResourceView. The two tests must agree, because
      // D3D11 allows a cube view only on a texture created with this flag.
      const UINT misc = items(desc) == 6 ? UINT{D3D11_RESOURCE_MISC_TEXTURECUBE} : 0u;
      const D3D11_TEXTURE2D_DESC d = {width, static_cast<UINT>(desc.height), mips, items(desc), resourceFormat,
                                      {1, 0}, usage, bind, cpu, misc};
      D3D11Ref<ID3D11Texture2D> texture;
      hr = device->CreateTexture2D(&d, data, texture.put());
      resource = texture.get();
    }
  } else {
    // Width counts elements: 100 elements of 16 bits make 200 bytes.
    const std::uint64_t bytes =
        static_cast<std::uint64_t>(std::max(desc.width, 0)) * static_cast<std::uint64_t>(desc.bitsPerElement) / 8;
    const D3D11_BUFFER_DESC d = {checkedUint(bytes, "buffer larger than 4 GiB"), usage, bind, cpu, 0,
                                 static_cast<UINT>(desc.bitsPerElement / 8)};
    D3D11Ref<ID3D11Buffer> created;
    hr = device->CreateBuffer(&d, data, created.put());
    resource = created.get();
  }
  if (hr == E_OUTOFMEMORY) {
    // Outside the program's control (the screen size and the machine decide): ends the start-up.
    char message[256];
    std::snprintf(message, sizeof message,
                  "Out of memory for a resource of %d x %d x %d, %u slices, %d levels, format 0x%X", desc.width,
                  desc.height, desc.depth, items(desc), desc.mipLevels, desc.format);
    kestrix::fatalError(message);
  }
  KX_CHECK(SUCCEEDED(hr) && resource, "resource creation failed");
}

std::int32_t GpuResource::blockDimension() const { return formatBlockBytes(desc.format) != 0 ? 4 : 1; }

void GpuResource::setResource(ID3D11Resource* wrapped) { resource = wrapped; }

void GpuResource::setName(const std::string& name) {
  // The length is passed explicitly, so no terminating zero is needed. Without a device resource
  // the call does nothing.
  if (resource) resource->SetPrivateData(WKPDID_D3DDebugObjectName, static_cast<UINT>(name.size()), name.data());
}

ID3D11ShaderResourceView* GpuResource::shaderResourceView() {
  // For a buffer shaderView is still empty, so this returns null.
  if (shaderView || !(desc.flags & kResourceTexture)) return shaderView.get();
  D3D11_SHADER_RESOURCE_VIEW_DESC d = {};
  // The view format can differ from the resource format: a depth-stencil texture is typeless and
  // needs a typed format to be read by a shader.
  d.Format = viewFormat;
  const UINT mips = static_cast<UINT>(desc.mipLevels);
  if (desc.depth > 0) {
    d.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE3D;
    d.Texture3D = {0, mips};
  } else if (items(desc) == 6) {
    d.ViewDimension = D3D11_SRV_DIMENSION_TEXTURECUBE;
    d.TextureCube = {0, mips};
  } else if (items(desc) > 1) {
    // Arrays other than cubes are viewed whole as arrays.
    d.ViewDimension = desc.height > 0 ? D3D11_SRV_DIMENSION_TEXTURE2DARRAY : D3D11_SRV_DIMENSION_TEXTURE1DARRAY;
    // The 1D and 2D array descriptions have the same four fields in the same order within the
    // union, so this one assignment fills either.
    d.Texture2DArray = {0, mips, 0, items(desc)};
  } else if (desc.height > 0) {
    d.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
    d.Texture2D = {0, mips};
  } else {
    d.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE1D;
    d.Texture1D = {0, mips};
  }
  const HRESULT hr = adapter->device->CreateShaderResourceView(resource.get(), &d, shaderView.put());
  KX_CHECK(SUCCEEDED(hr) && shaderView, "shader view creation failed");
  return shaderView.get();
}

ID3D11RenderTargetView* GpuResource::renderTargetView(std::int32_t arraySlice) {
  KX_CHECK(arraySlice >= 0 && arraySlice < kMaxRenderTargetSlices, "render-target slice outside 0-5");
  // A reference to the slot, so the view created below is stored there for the next call.
  D3D11Ref<ID3D11RenderTargetView>& view = renderTargetViews[arraySlice];
  if (view) return view.get();
  D3D11_RENDER_TARGET_VIEW_DESC d = {};
  d.Format = resourceFormat;
  if (desc.flags & kResourceCube) {
    d.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2DARRAY;
    // Selects one face as an array of a single slice: arraySlice 3 gives first slice 3, size 1, at
    // mip level 0.
    d.Texture2DArray = {0, static_cast<UINT>(arraySlice), 1};
  } else {
    d.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2D;
    d.Texture2D = {0};
  }
  const HRESULT hr = adapter->device->CreateRenderTargetView(resource.get(), &d, view.put());
  KX_CHECK(SUCCEEDED(hr) && view, "render-target view creation failed");
  return view.get();
}

ID3D11DepthStencilView* GpuResource::depthStencilView() {
  if (depthView) return depthView.get();
  D3D11_DEPTH_STENCIL_VIEW_DESC d = {};
  // A typeless resource cannot lend its own format to a depth view, so the depth format from the
  // table is used. The view covers mip level 0.
  d.Format = depthViewFormat;
  d.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
  d.Texture2D = {0};
  const HRESULT hr = adapter->device->CreateDepthStencilView(resource.get(), &d, depthView.put());
  KX_CHECK(SUCCEEDED(hr) && depthView, "depth view creation failed");
  return depthView.get();
}
