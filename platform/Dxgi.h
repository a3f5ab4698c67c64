/*
 * Declares the DXGI constants, description structs and COM interfaces through which a program puts
 * rendered frames in a window. A caller fills a DXGI_SWAP_CHAIN_DESC, passes it with a device to
 * IDXGIFactory::CreateSwapChain, draws into the surface from GetBuffer and calls Present.
 * GetParent in the shared base leads from an object to the one above it, so a device reaches the
 * factory by way of its adapter.
 */
#pragma once
// DXGI: the adapter, factory and swap-chain interfaces the device layer exposes.

#include "platform/Com.h"
#include "platform/DxgiFormat.h"

// These codes have the top bit set, so the cast makes them negative and FAILED() is true for them,
// unlike for S_FALSE.
constexpr HRESULT DXGI_ERROR_INVALID_CALL = static_cast<HRESULT>(0x887A0001u);
constexpr HRESULT DXGI_ERROR_NOT_FOUND = static_cast<HRESULT>(0x887A0002u);
constexpr HRESULT DXGI_ERROR_UNSUPPORTED = static_cast<HRESULT>(0x887A0004u);
constexpr HRESULT DXGI_ERROR_DEVICE_REMOVED = static_cast<HRESULT>(0x887A0005u);
constexpr HRESULT DXGI_ERROR_DEVICE_RESET = static_cast<HRESULT>(0x887A0007u);
constexpr HRESULT DXGI_ERROR_MORE_DATA = static_cast<HRESULT>(0x887A0003u);
constexpr HRESULT DXGI_ERROR_NOT_CURRENTLY_AVAILABLE = static_cast<HRESULT>(0x887A0022u);

// A fraction keeps rates exact that are not whole numbers: 60000/1001 is about 59.94 Hz.
struct DXGI_RATIONAL {
  UINT Numerator;
  UINT Denominator;
};

// Count 1 with Quality 0 means no multisampling, the one combination DxgiSwapChain::create
// accepts.
struct DXGI_SAMPLE_DESC {
  UINT Count;
  UINT Quality;
};

enum DXGI_MODE_SCANLINE_ORDER : unsigned int {
  DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED = 0,
  DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE = 1,
  DXGI_MODE_SCANLINE_ORDER_UPPER_FIELD_FIRST = 2,
  DXGI_MODE_SCANLINE_ORDER_LOWER_FIELD_FIRST = 3,
};

enum DXGI_MODE_SCALING : unsigned int {
  DXGI_MODE_SCALING_UNSPECIFIED = 0,
  DXGI_MODE_SCALING_CENTERED = 1,
  DXGI_MODE_SCALING_STRETCHED = 2,
};

struct DXGI_MODE_DESC {
  // A zero Width or Height is replaced by the output window's size in that direction when the swap
  // chain is made.
  UINT Width;
  UINT Height;
  DXGI_RATIONAL RefreshRate;
  DXGI_FORMAT Format;
  DXGI_MODE_SCANLINE_ORDER ScanlineOrdering;
  DXGI_MODE_SCALING Scaling;
};

using DXGI_USAGE = UINT;
// Lets shaders read the back buffer too; without this bit it is bound as a render target only.
constexpr DXGI_USAGE DXGI_USAGE_SHADER_INPUT = 0x10;
constexpr DXGI_USAGE DXGI_USAGE_RENDER_TARGET_OUTPUT = 0x20;

enum DXGI_SWAP_EFFECT : unsigned int {
  DXGI_SWAP_EFFECT_DISCARD = 0,
  DXGI_SWAP_EFFECT_SEQUENTIAL = 1,
};

enum DXGI_SWAP_CHAIN_FLAG : unsigned int {
  DXGI_SWAP_CHAIN_FLAG_NONPREROTATED = 1,
  DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH = 2,
};

struct DXGI_SWAP_CHAIN_DESC {
  DXGI_MODE_DESC BufferDesc;
  DXGI_SAMPLE_DESC SampleDesc;
  DXGI_USAGE BufferUsage;
  // From 1 to 16. It bounds the index GetBuffer accepts, while a single texture stands behind all
  // indices.
  UINT BufferCount;
  HWND OutputWindow;
  BOOL Windowed;
  DXGI_SWAP_EFFECT SwapEffect;
  // DxgiSwapChain stores the flags and returns them from GetDesc, but bases no decision on them.
  UINT Flags;
};

struct DXGI_ADAPTER_DESC {
  WCHAR Description[128];
  UINT VendorId;
  UINT DeviceId;
  UINT SubSysId;
  UINT Revision;
  SIZE_T DedicatedVideoMemory;
  SIZE_T DedicatedSystemMemory;
  SIZE_T SharedSystemMemory;
};

// Interface identifiers of this layer.
inline constexpr IID IID_IDXGIObject = {0x6b1e0001, 0x4a1d, 0x4c6e, {0x9d, 0x20, 0x58, 0x47, 0x4c, 0x44, 0x58, 0x01}};
inline constexpr IID IID_IDXGIDevice = {0x6b1e0002, 0x4a1d, 0x4c6e, {0x9d, 0x20, 0x58, 0x47, 0x4c, 0x44, 0x58, 0x02}};
inline constexpr IID IID_IDXGIAdapter = {0x6b1e0003, 0x4a1d, 0x4c6e, {0x9d, 0x20, 0x58, 0x47, 0x4c, 0x44, 0x58, 0x03}};
inline constexpr IID IID_IDXGIFactory = {0x6b1e0004, 0x4a1d, 0x4c6e, {0x9d, 0x20, 0x58, 0x47, 0x4c, 0x44, 0x58, 0x04}};
inline constexpr IID IID_IDXGISwapChain = {0x6b1e0005, 0x4a1d, 0x4c6e, {0x9d, 0x20, 0x58, 0x47, 0x4c, 0x44, 0x58, 0x05}};

struct IDXGIObject : IUnknown {
  virtual HRESULT GetParent(REFIID riid, void** parent) = 0;
};

struct IDXGIAdapter : IDXGIObject {
  virtual HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) = 0;
};

struct IDXGIDevice : IDXGIObject {
  virtual HRESULT GetAdapter(IDXGIAdapter** adapter) = 0;
};

// A display output; the layer has none of its own: fullscreen is always on the window's display.
struct IDXGIOutput : IDXGIObject {};

struct IDXGISwapChain : IDXGIObject {
  // Shows buffer 0 in the output window; syncInterval 0 presents at once, 1 waits for vsync.
  virtual HRESULT Present(UINT syncInterval, UINT flags) = 0;
  // On success the caller owns a reference to the surface and must release it.
  virtual HRESULT GetBuffer(UINT buffer, REFIID riid, void** surface) = 0;
  // Reports the description in force, with zero sizes filled in and Windowed following the
  // fullscreen state.
  virtual HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* desc) = 0;
  // Exclusive fullscreen at the buffer size, or back to the window (target must be null).
  // DXGI_ERROR_NOT_CURRENTLY_AVAILABLE when the display refuses the mode.
  virtual HRESULT SetFullscreenState(BOOL fullscreen, IDXGIOutput* target) = 0;
  virtual HRESULT GetFullscreenState(BOOL* fullscreen, IDXGIOutput** target) = 0;
};

struct IDXGIFactory : IDXGIObject {
  virtual HRESULT CreateSwapChain(IUnknown* device, DXGI_SWAP_CHAIN_DESC* desc, IDXGISwapChain** swapChain) = 0;
};
