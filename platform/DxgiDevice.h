#pragma once
// IDXGIDevice of a device: lives inside it and shares its reference count; its parent is the
// adapter, whose parent is the factory.

#include "platform/Dxgi.h"

struct ID3D11Device;

class DxgiDevice final : public IDXGIDevice {
public:
  explicit DxgiDevice(ID3D11Device& owner) : owner_(owner) {}
  ~DxgiDevice() override = default;
  DxgiDevice(const DxgiDevice&) = delete;
  DxgiDevice& operator=(const DxgiDevice&) = delete;

  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetParent(REFIID riid, void** parent) override;
  HRESULT GetAdapter(IDXGIAdapter** adapter) override;

private:
  ID3D11Device& owner_;
};

// The one adapter: the GL driver the device runs on.
HRESULT dxgiCreateAdapter(REFIID riid, void** adapter);
// A factory making swap chains for this layer's devices.
HRESULT dxgiCreateFactory(REFIID riid, void** factory);
