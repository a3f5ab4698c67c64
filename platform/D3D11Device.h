/*
 * Declares the ID3D11Device implementation, in which one GlDevice serves the device, its immediate
 * context and what the device creates. Child objects hold that GL state through their own
 * shared_ptr, so it can outlive the device, while the context and the DXGI side are members and
 * end with it. Instances come from the static create and are reference counted.
 */
#pragma once
// The device: creates resources, views, states and shaders on its GL state, owns the immediate
// context and answers for IDXGIDevice.

#include "platform/D3D11.h"
#include "platform/D3D11DeviceContext.h"
#include "platform/DxgiDevice.h"
#include "platform/GlDevice.h"

#include <memory>

// Asks any IUnknown whether it is this layer's device.
inline constexpr IID IID_HalvaneD3D11Device = {0x6b1e10ff, 0x4a1d, 0x4c6e, {0x9d, 0x20, 0x44, 0x33, 0x44, 0x31, 0x31, 0xff}};

// The private constructor and destructor keep instances on the heap: they begin in create and end
// through Release, never on the stack or by a plain delete from outside.
class D3D11Device final : public RefCounted<ID3D11Device> {
public:
  // Null when no GL 4.5 core context can be made.
  // debug: a debug context, its driver messages in the layer's log.
  static D3D11Device* create(bool debug);

  // Besides the device interfaces it answers for the DXGI ones with a pointer to dxgiDevice_, and
  // for IID_HalvaneD3D11Device with the concrete object.
  HRESULT QueryInterface(REFIID riid, void** object) override;

  HRESULT CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData, ID3D11Buffer** buffer) override;
  HRESULT CreateTexture1D(const D3D11_TEXTURE1D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                          ID3D11Texture1D** texture) override;
  HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                          ID3D11Texture2D** texture) override;
  HRESULT CreateTexture3D(const D3D11_TEXTURE3D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                          ID3D11Texture3D** texture) override;
  HRESULT CreateShaderResourceView(ID3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                   ID3D11ShaderResourceView** view) override;
  HRESULT CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc,
                                 ID3D11RenderTargetView** view) override;
  HRESULT CreateDepthStencilView(ID3D11Resource* resource, const D3D11_DEPTH_STENCIL_VIEW_DESC* desc,
                                 ID3D11DepthStencilView** view) override;
  HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT numElements, const void* bytecode,
                            SIZE_T length, ID3D11InputLayout** layout) override;
  HRESULT CreateVertexShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                             ID3D11VertexShader** shader) override;
  HRESULT CreateHullShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                           ID3D11HullShader** shader) override;
  HRESULT CreateDomainShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                             ID3D11DomainShader** shader) override;
  HRESULT CreateGeometryShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                               ID3D11GeometryShader** shader) override;
  HRESULT CreatePixelShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                            ID3D11PixelShader** shader) override;
  HRESULT CreateComputeShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                              ID3D11ComputeShader** shader) override;
  HRESULT CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) override;
  HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc, ID3D11DepthStencilState** state) override;
  HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** state) override;
  HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** state) override;
  void GetImmediateContext(ID3D11DeviceContext** context) override;
  D3D_FEATURE_LEVEL GetFeatureLevel() override { return featureLevel; }

  GlDevice& gl() { return *gl_; }
  // The reference is good only while the device lives, as its destructor destroys the context.
  D3D11DeviceContext& context() { return *context_; }
  // D3D11CreateDevice overwrites this with the level it picked; a device made directly through
  // create keeps 11_0.
  D3D_FEATURE_LEVEL featureLevel = D3D_FEATURE_LEVEL_11_0;

private:
  explicit D3D11Device(std::shared_ptr<GlDevice> gl);
  ~D3D11Device() override;

  // Must stay declared before context_: members are built in this order, and the constructor hands
  // gl_ to the context.
  std::shared_ptr<GlDevice> gl_;
  std::unique_ptr<D3D11DeviceContext> context_;
  // Built around a reference to this device. QueryInterface gives out its address, so it must stay
  // a member that does not move.
  DxgiDevice dxgiDevice_;
};
