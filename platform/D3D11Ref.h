#pragma once
// An owning pointer to a reference-counted interface: AddRef on copy, Release on reset.

#include <utility>

template <class T>
class D3D11Ref {
public:
  D3D11Ref() = default;
  D3D11Ref(T* object) : object_(object) {  // NOLINT: implicit from a borrowed pointer
    if (object_) object_->AddRef();
  }
  D3D11Ref(const D3D11Ref& other) : D3D11Ref(other.object_) {}
  D3D11Ref(D3D11Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  D3D11Ref& operator=(D3D11Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~D3D11Ref() {
    if (object_) object_->Release();
  }

  // Takes over a reference the caller already owns.
  static D3D11Ref adopt(T* object) {
    D3D11Ref ref;
    ref.object_ = object;
    return ref;
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const T* other) const { return object_ == other; }

  // Releases the object held and gives the slot to a call that writes a new reference into
  // it, as COM out-parameters do.
  T** put() {
    *this = D3D11Ref();
    return &object_;
  }

  // Hands out a new reference, as COM out-parameters do.
  T* share() const {
    if (object_) object_->AddRef();
    return object_;
  }

private:
  T* object_ = nullptr;
};
