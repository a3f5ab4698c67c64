#pragma once
// Reference-counted interfaces in the COM style, and a base that implements the counting.

#include "platform/WinTypes.h"

#include <atomic>

// {00000000-0000-0000-C000-000000000046}
inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IUnknown {
  virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

protected:
  virtual ~IUnknown() = default;
};

// Implements AddRef/Release for one concrete object; the object deletes itself at zero.
template <class Interface>
class RefCounted : public Interface {
public:
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

private:
  std::atomic<ULONG> refs_{1};
};

template <class T>
void safeRelease(T*& object) {
  if (object) {
    object->Release();
    object = nullptr;
  }
}
