#pragma once
// Maps a dynamic buffer resource with discard for the lifetime of the object; the data pointer
// addresses fresh storage. A failed map is a programming error.

#include "engine/GpuResource.h"

class DynamicBufferWrite {
public:
  explicit DynamicBufferWrite(GpuResource& resource);
  ~DynamicBufferWrite();
  DynamicBufferWrite(const DynamicBufferWrite&) = delete;
  DynamicBufferWrite& operator=(const DynamicBufferWrite&) = delete;

  template <class T>
  T* as() const {
    return static_cast<T*>(data_);
  }

private:
  GpuResource& resource_;
  void* data_ = nullptr;
};
