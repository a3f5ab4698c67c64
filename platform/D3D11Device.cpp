/*
 * Puts a Direct3D 11 device in front of one shared GlDevice. The Create methods pass that GL state
 * on to the static create of the class concerned and return its result, so argument checks and
 * failure codes come from there. D3D11CreateDevice is the way in: it checks the arguments, picks a
 * feature level, and only then has D3D11Device::create make the GL side and the device around it.
 * Setup and teardown are ordered, because the immediate context makes GL calls in both its
 * constructor and its destructor.
 */
#include "platform/D3D11Device.h"

#include "platform/D3D11Buffer.h"
#include "platform/D3D11InputLayout.h"
#include "platform/D3D11Shader.h"
#include "platform/D3D11States.h"
#include "platform/D3D11Texture.h"
#include "platform/D3D11Views.h"
#include "platform/GlLog.h"

#include <algorithm>

// No device is built when the GL side cannot be made; the null goes back to the caller, and
// D3D11CreateDevice turns it into DXGI_ERROR_UNSUPPORTED.
D3D11Device* D3D11Device::create(bool debug) {
  auto gl = GlDevice::create(debug);
  return gl ? new D3D11Device(std::move(gl)) : nullptr;
}

// The context is given the member gl_, not the parameter, which has been moved from by then. This
// relies on gl_ being declared before context_.
D3D11Device::D3D11Device(std::shared_ptr<GlDevice> gl)
    : gl_(std::move(gl)), context_(std::make_unique<D3D11DeviceContext>(*this, gl_)), dxgiDevice_(*this) {
  // A plain back pointer that the GetDevice of child objects reads; it holds no reference, so it
  // must be cleared when the device dies.
  gl_->owner = this;
}

D3D11Device::~D3D11Device() {
  // The context goes first, while the rest of the device is still whole. Child objects share gl_
  // and may outlive the device; with owner cleared, their GetDevice gives null and not a dangling
  // pointer.
  context_.reset();
  gl_->owner = nullptr;
}

HRESULT D3D11Device::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  // The layer's own id yields a D3D11Device pointer, so the caller must cast the void pointer back
  // to exactly that type; the other two ids yield the ID3D11Device base.
  if (riid == IID_IUnknown || riid == IID_ID3D11Device || riid == IID_HalvaneD3D11Device) {
    AddRef();
    *object = riid == IID_HalvaneD3D11Device ? static_cast<void*>(this) : static_cast<ID3D11Device*>(this);
    return S_OK;
  }
  // The DXGI side is a member of the device, so the reference that keeps it alive is one on the
  // device itself.
  if (riid == IID_IDXGIDevice || riid == IID_IDXGIObject) {
    AddRef();
    *object = static_cast<IDXGIDevice*>(&dxgiDevice_);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT D3D11Device::CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                                  ID3D11Buffer** buffer) {
  // With a null buffer pointer the description is still checked and a buffer is made and dropped
  // again, which returns S_FALSE.
  return D3D11Buffer::create(gl_, desc, initialData, buffer);
}

HRESULT D3D11Device::CreateTexture1D(const D3D11_TEXTURE1D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                                     ID3D11Texture1D** texture) {
  return D3D11Texture1DObject::create(gl_, desc, initialData, texture);
}

HRESULT D3D11Device::CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                                     ID3D11Texture2D** texture) {
  return D3D11Texture2DObject::create(gl_, desc, initialData, texture);
}

HRESULT D3D11Device::CreateTexture3D(const D3D11_TEXTURE3D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                                     ID3D11Texture3D** texture) {
  return D3D11Texture3DObject::create(gl_, desc, initialData, texture);
}

HRESULT D3D11Device::CreateShaderResourceView(ID3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                              ID3D11ShaderResourceView** view) {
  return D3D11ShaderResourceView::create(gl_, resource, desc, view);
}

HRESULT D3D11Device::CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc,
                                            ID3D11RenderTargetView** view) {
  return D3D11RenderTargetView::create(gl_, resource, desc, view);
}

HRESULT D3D11Device::CreateDepthStencilView(ID3D11Resource* resource, const D3D11_DEPTH_STENCIL_VIEW_DESC* desc,
                                            ID3D11DepthStencilView** view) {
  return D3D11DepthStencilView::create(gl_, resource, desc, view);
}

HRESULT D3D11Device::CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT numElements, const void* bytecode,
                                       SIZE_T length, ID3D11InputLayout** layout) {
  return D3D11InputLayout::create(gl_, elements, numElements, bytecode, length, layout);
}

HRESULT D3D11Device::CreateVertexShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                        ID3D11VertexShader** shader) {
  return D3D11VertexShaderObject::create(gl_, bytecode, length, linkage, shader);
}

HRESULT D3D11Device::CreateHullShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                      ID3D11HullShader** shader) {
  return D3D11HullShaderObject::create(gl_, bytecode, length, linkage, shader);
}

HRESULT D3D11Device::CreateDomainShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                        ID3D11DomainShader** shader) {
  return D3D11DomainShaderObject::create(gl_, bytecode, length, linkage, shader);
}

HRESULT D3D11Device::CreateGeometryShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                          ID3D11GeometryShader** shader) {
  return D3D11GeometryShaderObject::create(gl_, bytecode, length, linkage, shader);
}

HRESULT D3D11Device::CreatePixelShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                       ID3D11PixelShader** shader) {
  return D3D11PixelShaderObject::create(gl_, bytecode, length, linkage, shader);
}

HRESULT D3D11Device::CreateComputeShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                         ID3D11ComputeShader** shader) {
  return D3D11ComputeShaderObject::create(gl_, bytecode, length, linkage, shader);
}

HRESULT D3D11Device::CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) {
  return D3D11BlendState::create(gl_, desc, state);
}

HRESULT D3D11Device::CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc, ID3D11DepthStencilState** state) {
  return D3D11DepthStencilState::create(gl_, desc, state);
}

HRESULT D3D11Device::CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** state) {
  return D3D11RasterizerState::create(gl_, desc, state);
}

HRESULT D3D11Device::CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** state) {
  return D3D11SamplerState::create(gl_, desc, state);
}

void D3D11Device::GetImmediateContext(ID3D11DeviceContext** context) {
  if (!context) return;
  // The caller gets a reference of its own and must release it.
  context_->AddRef();
  *context = context_.get();
}

HRESULT D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE software, UINT flags,
                          const D3D_FEATURE_LEVEL* featureLevels, UINT numFeatureLevels, UINT sdkVersion,
                          ID3D11Device** device, D3D_FEATURE_LEVEL* featureLevel, ID3D11DeviceContext** immediateContext) {
  // Both out-pointers are cleared before the first check, so a caller sees null after any failure.
  if (device) *device = nullptr;
  if (immediateContext) *immediateContext = nullptr;
  // An adapter must come with the UNKNOWN driver type, and no adapter with some other type. Flags
  // outside the two listed are refused, as is a software module.
  if (sdkVersion != D3D11_SDK_VERSION || (featureLevels == nullptr && numFeatureLevels != 0) ||
      (adapter && driverType != D3D_DRIVER_TYPE_UNKNOWN) || (!adapter && driverType == D3D_DRIVER_TYPE_UNKNOWN) ||
      (flags & ~UINT{D3D11_CREATE_DEVICE_SINGLETHREADED | D3D11_CREATE_DEVICE_DEBUG}) != 0 || software)
    return E_INVALIDARG;
  // UNKNOWN can only mean a given adapter here, since the check above refused it without one. The
  // remaining types, such as WARP, are reported as unsupported.
  if (driverType != D3D_DRIVER_TYPE_HARDWARE && driverType != D3D_DRIVER_TYPE_UNKNOWN) return DXGI_ERROR_UNSUPPORTED;
  // The first requested level this device can offer; it offers up to 11_0.
  D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
  if (featureLevels) {
    // The list is searched in the caller's order, not for the highest level. For {11_1, 11_0,
    // 10_0} the first entry is above 11_0 and is passed over, so 11_0 is found.
    const D3D_FEATURE_LEVEL* found =
        std::find_if(featureLevels, featureLevels + numFeatureLevels, [](D3D_FEATURE_LEVEL l) { return l <= D3D_FEATURE_LEVEL_11_0; });
    // This also catches a list pointer given with a count of 0, where the search ends at once.
    if (found == featureLevels + numFeatureLevels) return E_INVALIDARG;
    level = *found;
  }
  if (featureLevel) *featureLevel = level;
  // With neither object wanted, the call only answers which level would be used; no GL context is
  // made for it.
  if (!device && !immediateContext) return S_FALSE;
  D3D11Device* created = D3D11Device::create((flags & D3D11_CREATE_DEVICE_DEBUG) != 0);
  if (!created) return DXGI_ERROR_UNSUPPORTED;
  created->featureLevel = level;
  // This comes before the branch below, which may give up the creation reference; created must not
  // be touched after that Release. When a device is asked for, the same reference passes to the
  // caller instead.
  if (immediateContext) created->GetImmediateContext(immediateContext);
  if (device)
    *device = created;
  else
    created->Release();
  return S_OK;
}
