// Byte blobs for compiled code and diagnostics.

#include "platform/D3DCompiler.h"

#include <new>
#include <vector>

namespace {

class Blob final : public RefCounted<ID3D10Blob> {
public:
  // Sizing the vector also sets each byte to zero.
  explicit Blob(SIZE_T size) : bytes_(size) {}

  // Both accepted ids give the same pointer, with a reference added for the caller; an unknown id
  // clears *object.
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ID3D10Blob) {
      AddRef();
      *object = static_cast<ID3D10Blob*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // An empty blob reports null, so check the size before copying.
  LPVOID GetBufferPointer() override { return bytes_.empty() ? nullptr : bytes_.data(); }
  SIZE_T GetBufferSize() override { return bytes_.size(); }

private:
  std::vector<BYTE> bytes_;
};

}  // namespace

// Running out of memory for the object or its bytes gives E_OUTOFMEMORY.
HRESULT D3DCreateBlob(SIZE_T size, ID3DBlob** blob) {
  if (blob == nullptr) return E_INVALIDARG;
  try {
    *blob = new Blob(size);
    return S_OK;
  } catch (const std::bad_alloc&) {
    *blob = nullptr;
    return E_OUTOFMEMORY;
  }
}
