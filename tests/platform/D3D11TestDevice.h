#pragma once
// Test fixture for render tests: a device and its immediate context, HLSL compiled to stage
// bytecode, 64x64 targets and a read-back through a staging copy.

#include "platform/D3D11.h"
#include "platform/D3D11Ref.h"
#include "platform/ShaderBytecode.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using shader_bytecode::Stage;

// HLSL entry point to stage bytecode through D3DCompile. Fails the test and returns nothing on
// a compile error (or warning).
std::vector<std::uint32_t> compileHlsl(const std::string& source, const char* entryPoint, Stage stage);

template <class T>
using Ref = D3D11Ref<T>;

struct RenderTarget {
  Ref<ID3D11Texture2D> texture;
  Ref<ID3D11RenderTargetView> view;
  Ref<ID3D11ShaderResourceView> shaderView;
};

class D3D11Test : public ::testing::Test {
protected:
  static constexpr UINT kSize = 64;

  void SetUp() override;
  void TearDown() override;

  Ref<ID3D11VertexShader> vertexShader(const std::string& source, const char* entry = "main");
  Ref<ID3D11PixelShader> pixelShader(const std::string& source, const char* entry = "main");
  Ref<ID3D11GeometryShader> geometryShader(const std::string& source, const char* entry = "main");

  // An input layout of the elements, checked against the vertex stage compiled from the source.
  Ref<ID3D11InputLayout> layout(const std::string& vsSource, std::initializer_list<D3D11_INPUT_ELEMENT_DESC> elements);
  // One vertex buffer at the slot, from its start.
  void bindVertices(UINT slot, ID3D11Buffer* vertices, UINT stride);

  Ref<ID3D11Buffer> buffer(UINT bindFlags, const void* data, UINT bytes, D3D11_USAGE usage = D3D11_USAGE_IMMUTABLE);
  RenderTarget target(DXGI_FORMAT format, UINT width = kSize, UINT height = kSize);
  Ref<ID3D11SamplerState> sampler(D3D11_FILTER filter, D3D11_TEXTURE_ADDRESS_MODE address,
                                  std::array<float, 4> border = {0, 0, 0, 0});

  struct DepthTarget {
    Ref<ID3D11Texture2D> texture;
    Ref<ID3D11DepthStencilView> view;
  };
  // A 24-bit depth, 8-bit stencil target (typeless resource) of the fixture's size.
  DepthTarget depthTarget();

  // A dynamic constant buffer, and a Map(WRITE_DISCARD) that fills it.
  Ref<ID3D11Buffer> constants(UINT bytes);
  void write(ID3D11Buffer* buffer, const void* data, UINT bytes);

  // Binds the target (and optional depth view) with a full viewport.
  void bindTarget(ID3D11RenderTargetView* view, ID3D11DepthStencilView* depth = nullptr, UINT width = kSize,
                  UINT height = kSize);
  // Draws a full-target triangle strip of vertexCount vertices with no vertex buffer.
  void drawFullScreen(ID3D11PixelShader* pixel, UINT vertexCount = 4);

  // Subresource bytes of a texture, read through a staging copy, rows tightly packed.
  std::vector<std::uint8_t> readBack(ID3D11Resource* texture, UINT subresource = 0, UINT* rowPitch = nullptr);
  // RGBA8 texel (x, y) of a 2D RGBA8 texture.
  std::array<std::uint8_t, 4> rgba8At(ID3D11Texture2D* texture, UINT x, UINT y);
  // RGBA32F texel (x, y) of a 2D RGBA32F texture.
  std::array<float, 4> rgba32fAt(ID3D11Texture2D* texture, UINT x, UINT y);

  // An immutable shader-resource texture with its view; data holds every subresource in order,
  // tightly packed, with the given bytes per texel (or per 4x4 block when blocks is set).
  Ref<ID3D11ShaderResourceView> texture2D(DXGI_FORMAT format, UINT width, UINT height, UINT mips, UINT arraySize,
                                          const void* data, UINT bytesPerElement, bool blocks = false, UINT misc = 0);

  Ref<ID3D11Device> device;
  Ref<ID3D11DeviceContext> context;
  Ref<ID3D11VertexShader> fullScreenVertex;
};

// A vertex stage making a full-target strip from SV_VertexID (4 vertices: a quad), uv from the
// top left.
extern const char* const kFullScreenVertexHlsl;

// The GL side of one of the layer's devices.
class GlDevice;
GlDevice& glDeviceOf(ID3D11Device* device);

// Expects each channel within tolerance.
void expectRgba(const std::array<std::uint8_t, 4>& actual, const std::array<int, 4>& expected, int tolerance = 1);
