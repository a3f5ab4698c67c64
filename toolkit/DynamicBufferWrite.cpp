/*
 * Pairs the Map in the constructor with the Unmap in the destructor, so a pointer from as() is
 * valid only while the object lives.
 */
#include "toolkit/DynamicBufferWrite.h"

#include "engine/Adapter.h"
#include "engine/Log.h"

DynamicBufferWrite::DynamicBufferWrite(GpuResource& resource) : resource_(resource) {
  D3D11_MAPPED_SUBRESOURCE mapped{};
  // Discard drops the old contents, so the caller must write everything the GPU will read.
  const HRESULT hr = resource.adapter->immediateContext->Map(resource.resource.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped);
  KX_CHECK(SUCCEEDED(hr) && mapped.pData, "mapping a dynamic buffer failed");
  data_ = mapped.pData;
}

DynamicBufferWrite::~DynamicBufferWrite() {
  resource_.adapter->immediateContext->Unmap(resource_.resource.get(), 0);
}
