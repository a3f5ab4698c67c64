#pragma once
// A swap chain on an SDL window: the back buffer is a render-target texture of the device;
// Present scales it onto the window's drawable (row 0 at the top) and swaps.

#include "platform/D3D11.h"
#include "platform/D3D11Ref.h"

class D3D11Device;
struct SDL_Window;

class DxgiSwapChain final : public RefCounted<IDXGISwapChain> {
public:
  static HRESULT create(D3D11Device& device, const DXGI_SWAP_CHAIN_DESC& desc, IDXGISwapChain** swapChain);
  ~DxgiSwapChain() override;

  HRESULT QueryInterface(REFIID riid, void** object) override;
  HRESULT GetParent(REFIID riid, void** parent) override;
  HRESULT Present(UINT syncInterval, UINT flags) override;
  HRESULT GetBuffer(UINT buffer, REFIID riid, void** surface) override;
  HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* desc) override;
  HRESULT SetFullscreenState(BOOL fullscreen, IDXGIOutput* target) override;
  HRESULT GetFullscreenState(BOOL* fullscreen, IDXGIOutput** target) override;

private:
  DxgiSwapChain(D3D11Device& device, const DXGI_SWAP_CHAIN_DESC& desc, SDL_Window* window);
  // Exclusive fullscreen at the buffer size; false (logged) when the display refuses it.
  bool enterFullscreen();

  D3D11Device& device_;
  D3D11Ref<ID3D11Device> deviceRef_;
  DXGI_SWAP_CHAIN_DESC desc_;
  SDL_Window* window_;
  D3D11Ref<ID3D11Texture2D> backBuffer_;
  int swapInterval_ = -1;
  bool fullscreen_ = false;
};
