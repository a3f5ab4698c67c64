/*
 * Creates buffers, textures and geometry on the fixture's device, then asks Direct3D for the
 * descriptions of what was made. Comparing those with the request shows how flags, format and
 * slice count turn into usage, bind flags, sizes and view dimensions. The last tests cover shared
 * ownership, failures that end the program, and the values Geometry caches from its resources.
 */
#include "ScreenFixture.h"

#include "engine/Geometry.h"
#include "engine/VertexFormat.h"

#include <memory>
#include <vector>

using GpuResourceDevice = ScreenTest;

namespace {

// Reads the global currentAdapter, so it works only while a device is up. Without data the
// resource is created with no initial contents.
std::unique_ptr<GpuResource> make(const GpuResourceDesc& desc, const void* data = nullptr, std::size_t size = 0) {
  return std::make_unique<GpuResource>(currentAdapter, desc, data, size);
}

// Array size and mip levels keep their defaults, so a test can see what GpuResource itself makes
// of them.
GpuResourceDesc textureDesc(GpuResourceFlags flags, FormatCode format, int width, int height) {
  GpuResourceDesc desc;
  desc.flags = flags;
  desc.format = format;
  desc.width = width;
  desc.height = height;
  return desc;
}

}  // namespace

TEST_F(GpuResourceDevice, ImmutableVertexBufferTakesItsSizeAndStrideFromTheElementBits) {
  GpuResourceDesc desc;
  desc.flags = 0x104;
  desc.bitsPerElement = 256;
  desc.width = 100;
  desc.arraySize = 1;
  // 256 bits are 32 bytes per element, and 100 elements in one slice need 3200 bytes. An immutable
  // buffer has to be filled at creation, so the data must cover all of it.
  const std::vector<std::uint8_t> data(3200, 7);
  const auto resource = make(desc, data.data(), data.size());
  D3D11_BUFFER_DESC buffer{};
  resource->buffer()->GetDesc(&buffer);
  EXPECT_EQ(buffer.ByteWidth, 3200u);
  EXPECT_EQ(buffer.StructureByteStride, 32u);
  EXPECT_EQ(buffer.Usage, D3D11_USAGE_IMMUTABLE);
  EXPECT_EQ(buffer.BindFlags, UINT{D3D11_BIND_VERTEX_BUFFER});
  EXPECT_EQ(buffer.CPUAccessFlags, 0u);
  EXPECT_EQ(resource->shaderResourceView(), nullptr);
}

TEST_F(GpuResourceDevice, DynamicBufferIsCpuWritable) {
  GpuResourceDesc desc;
  desc.flags = 0x304;
  desc.bitsPerElement = 128;
  desc.width = 4;
  const auto resource = make(desc);
  D3D11_BUFFER_DESC buffer{};
  resource->buffer()->GetDesc(&buffer);
  EXPECT_EQ(buffer.Usage, D3D11_USAGE_DYNAMIC);
  EXPECT_EQ(buffer.CPUAccessFlags, UINT{D3D11_CPU_ACCESS_WRITE});
  // 128 bits are 16 bytes, times 4 elements gives 64. The array size is left at its default and
  // does not reduce this to nothing.
  EXPECT_EQ(buffer.ByteWidth, 64u);
}

TEST_F(GpuResourceDevice, CubeFlagMakesSixSlicesViewedAsACube) {
  // 0x30009 is the 0x10009 used for plain textures below plus the bit 0x20000. That bit alone
  // raises the array size to six in the resource's own copy of the description.
  const auto cube = make(textureDesc(0x30009, kFormatRGBA8, 128, 128));
  EXPECT_EQ(cube->desc.arraySize, 6);
  EXPECT_EQ(cube->desc.mipLevels, 1);
  EXPECT_EQ(cube->desc.bitsPerElement, 32);
  D3D11_TEXTURE2D_DESC texture{};
  // The cast holds because a 2D texture was created; ID3D11Resource itself has no GetDesc.
  static_cast<ID3D11Texture2D*>(cube->resource.get())->GetDesc(&texture);
  EXPECT_EQ(texture.ArraySize, 6u);
  EXPECT_EQ(texture.MiscFlags, UINT{D3D11_RESOURCE_MISC_TEXTURECUBE});
  EXPECT_EQ(texture.BindFlags, UINT{D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET});
  D3D11_SHADER_RESOURCE_VIEW_DESC view{};
  cube->shaderResourceView()->GetDesc(&view);
  EXPECT_EQ(view.ViewDimension, D3D11_SRV_DIMENSION_TEXTURECUBE);
  EXPECT_EQ(cube->shaderResourceView(), cube->shaderView);
}

TEST_F(GpuResourceDevice, SixSlicesWithoutTheCubeFlagAreACubeToo) {
  GpuResourceDesc desc = textureDesc(0x10001 | kResourceUsageDefault, kFormatRGBA8, 8, 8);
  // The flag bit 0x20000 is not set here, so the slice count alone makes the cube.
  desc.arraySize = 6;
  const auto resource = make(desc);
  D3D11_TEXTURE2D_DESC texture{};
  static_cast<ID3D11Texture2D*>(resource->resource.get())->GetDesc(&texture);
  EXPECT_EQ(texture.MiscFlags, UINT{D3D11_RESOURCE_MISC_TEXTURECUBE});
  D3D11_SHADER_RESOURCE_VIEW_DESC view{};
  resource->shaderResourceView()->GetDesc(&view);
  EXPECT_EQ(view.ViewDimension, D3D11_SRV_DIMENSION_TEXTURECUBE);
}

TEST_F(GpuResourceDevice, OtherSliceCountsAreViewedWholeAsAnArray) {
  // Counts below and above six are tried, so a cube view for "six or more" slices would be caught
  // at 7.
  for (int slices : {2, 3, 7}) {
    GpuResourceDesc desc = textureDesc(0x10001 | kResourceUsageDefault, kFormatRGBA8, 8, 8);
    desc.arraySize = slices;
    desc.mipLevels = 2;
    const auto resource = make(desc);
    D3D11_TEXTURE2D_DESC texture{};
    static_cast<ID3D11Texture2D*>(resource->resource.get())->GetDesc(&texture);
    EXPECT_EQ(texture.MiscFlags, 0u) << slices;
    D3D11_SHADER_RESOURCE_VIEW_DESC view{};
    ASSERT_NE(resource->shaderResourceView(), nullptr) << slices;
    resource->shaderResourceView()->GetDesc(&view);
    EXPECT_EQ(view.ViewDimension, D3D11_SRV_DIMENSION_TEXTURE2DARRAY) << slices;
    EXPECT_EQ(view.Texture2DArray.FirstArraySlice, 0u);
    EXPECT_EQ(view.Texture2DArray.ArraySize, static_cast<UINT>(slices));
    EXPECT_EQ(view.Texture2DArray.MostDetailedMip, 0u);
    EXPECT_EQ(view.Texture2DArray.MipLevels, 2u);
  }
}

TEST_F(GpuResourceDevice, ElementBitsComeFromTheFormatAndMipLevelsZeroIsOne) {
  const auto half = make(textureDesc(0x10009, kFormatRGBA16F, 16, 16));
  EXPECT_EQ(half->desc.bitsPerElement, 64);
  EXPECT_EQ(half->desc.mipLevels, 1);
  // An array size of 0 stays 0 in the description and yields a plain 2D view, not an array view.
  EXPECT_EQ(half->desc.arraySize, 0);
  EXPECT_EQ(half->blockDimension(), 1);
  D3D11_SHADER_RESOURCE_VIEW_DESC view{};
  half->shaderResourceView()->GetDesc(&view);
  EXPECT_EQ(view.ViewDimension, D3D11_SRV_DIMENSION_TEXTURE2D);
  EXPECT_EQ(view.Format, DXGI_FORMAT_R16G16B16A16_FLOAT);

  // An 8 x 8 BC1 image has 8 * 8 / 16 = 4 blocks of 8 bytes, 32 bytes in all.
  std::vector<std::uint8_t> blocks(8 * 8 / 16 * 8);
  const auto bc1 = make(textureDesc(0x10101, kFormatBC1, 8, 8), blocks.data(), blocks.size());
  EXPECT_EQ(bc1->desc.bitsPerElement, 4);
  EXPECT_EQ(bc1->blockDimension(), 4);
}

TEST_F(GpuResourceDevice, DepthBufferViewsUseTheirOwnFormats) {
  D3D11_DEPTH_STENCIL_VIEW_DESC depth{};
  currentScreen->depthBuffer->depthStencilView()->GetDesc(&depth);
  // One typeless texture serves both uses: depth testing sees D24 with stencil, and shaders read
  // the 24 depth bits as R24. Direct3D 11 does not let a texture created with a depth format be
  // bound as a shader resource.
  EXPECT_EQ(depth.Format, DXGI_FORMAT_D24_UNORM_S8_UINT);
  EXPECT_EQ(depth.ViewDimension, D3D11_DSV_DIMENSION_TEXTURE2D);
  D3D11_SHADER_RESOURCE_VIEW_DESC view{};
  currentScreen->depthBuffer->shaderResourceView()->GetDesc(&view);
  EXPECT_EQ(view.Format, DXGI_FORMAT_R24_UNORM_X8_TYPELESS);
}

TEST_F(GpuResourceDevice, WrappedResourceHoldsItsOwnReference) {
  GpuResourceDesc desc = textureDesc(0x10208, kFormatRGBA8, 4, 4);
  desc.creationFlags = kCreateWrapExisting;
  const auto wrapper = make(desc);
  // Wrapping creates nothing, so the resource stays null until setResource supplies one.
  EXPECT_EQ(wrapper->resource, nullptr);
  const auto source = make(textureDesc(0x10009, kFormatRGBA8, 4, 4));
  wrapper->setResource(source->resource.get());
  EXPECT_EQ(wrapper->resource.get(), source->resource.get());
  source->resource->AddRef();
  // Release returns the count that is left. AddRef raises it to 3 and Release brings it back to 2,
  // one reference for source and one for wrapper.
  EXPECT_EQ(source->resource->Release(), 2u);
}

TEST_F(GpuResourceDevice, OutOfMemoryEndsTheProgramNamingTheResource) {
  GpuResourceDesc desc = textureDesc(0x10001 | kResourceUsageDefault, kFormatRGBA32F, 16384, 16384);
  // One slice takes 16384 x 16384 x 16 bytes = 4 GiB, so 2048 slices ask for 8 TiB. Each dimension
  // is at the Direct3D 11 limit but not over it, so the description is valid and the failure is
  // one of memory.
  desc.arraySize = 2048;
  // The child makes its own device.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(make(desc), testing::ExitedWithCode(1),
              "Fatal error: Out of memory for a resource of 16384 x 16384 x 0, 2048 slices, 1 levels, format 0x50404");
}

TEST_F(GpuResourceDevice, ImmutableWithoutDataStops) {
  GpuResourceDesc desc;
  desc.flags = 0x104;
  desc.bitsPerElement = 32;
  desc.width = 4;
  EXPECT_DEATH(make(desc), "immutable resource without initial data");
}

TEST_F(GpuResourceDevice, GeometryCountsAndCachedBuffersFollowItsResources) {
  GpuResourceDesc index;
  index.flags = 0x202;
  index.bitsPerElement = 16;
  index.width = 36;
  GpuResourceDesc vertex;
  vertex.flags = 0x204;
  vertex.bitsPerElement = 96;
  vertex.width = 24;
  Geometry geometry(adapter());
  geometry.indexResource = std::make_unique<GpuResource>(adapter(), index);
  geometry.vertexResources[0] = std::make_unique<GpuResource>(adapter(), vertex);
  geometry.vertexResources[2] = std::make_unique<GpuResource>(adapter(), vertex);
  // The counts checked next come from the widths of the resources, so these are put in place
  // before the format is set.
  geometry.setFormat(adapter()->defaultFormats[2].get(), 0x10300);
  EXPECT_EQ(geometry.indexCount, 36u);
  EXPECT_EQ(geometry.vertexCount, 24u);
  EXPECT_EQ(geometry.startIndex, 0u);
  EXPECT_EQ(geometry.baseVertex, 0u);
  geometry.finalize();
  EXPECT_EQ(geometry.indexBuffer, geometry.indexResource->buffer());
  // The 16 bits per index element select R16_UINT.
  EXPECT_EQ(geometry.indexFormat, DXGI_FORMAT_R16_UINT);
  EXPECT_EQ(geometry.topology, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  EXPECT_EQ(geometry.vertexBuffers[0], geometry.vertexResources[0]->buffer());
  EXPECT_EQ(geometry.vertexBuffers[1], nullptr);
  // Slot 2 has a resource, yet finalize leaves its cached buffer null. Code that binds
  // vertexBuffers must not expect an entry for every filled resource slot.
  EXPECT_EQ(geometry.vertexBuffers[2], nullptr);
}
