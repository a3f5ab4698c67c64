#pragma once
// Base of every object a device creates: reference counting, QueryInterface over the object's
// interface chain, GetDevice, and shared ownership of the device's OpenGL state so that GL
// objects can always be deleted in their own context.

#include "platform/D3D11.h"
#include "platform/D3D11PrivateData.h"
#include "platform/GlDevice.h"

#include <memory>
#include <string>
#include <utility>

template <class Interface, const IID&... interfaceIds>
class D3D11DeviceChild : public RefCounted<Interface> {
public:
  explicit D3D11DeviceChild(std::shared_ptr<GlDevice> gl) : gl_(std::move(gl)) {}

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ID3D11DeviceChild || ((riid == interfaceIds) || ...)) {
      this->AddRef();
      *object = static_cast<Interface*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }

  void GetDevice(ID3D11Device** device) override {
    if (!device) return;
    *device = gl_->owner;
    if (*device) (*device)->AddRef();
  }

  HRESULT GetPrivateData(REFGUID guid, UINT* dataSize, void* data) override {
    return privateData_.get(guid, dataSize, data);
  }

  HRESULT SetPrivateData(REFGUID guid, UINT dataSize, const void* data) override {
    privateData_.set(guid, dataSize, data);
    if (guid == WKPDID_D3DDebugObjectName && data) {
      gl_->makeCurrent();
      labelGlObject(std::string(static_cast<const char*>(data), dataSize));
    }
    return S_OK;
  }

  GlDevice& gl() const { return *gl_; }

protected:
  // Gives the GL object behind this one the name (objects without one have nothing to label).
  virtual void labelGlObject(const std::string&) {}

  std::shared_ptr<GlDevice> gl_;

private:
  D3D11PrivateData privateData_;
};

// Hands a new object to a COM out-parameter (or drops it when the caller passed null, which is
// how Direct3D validates arguments without creating anything).
template <class Interface, class Object>
HRESULT d3d11Hand(Object* object, Interface** out) {
  if (out)
    *out = object;
  else
    object->Release();
  return out ? S_OK : S_FALSE;
}
