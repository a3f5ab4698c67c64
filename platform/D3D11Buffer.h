#pragma once
// Buffers: GL buffer objects for vertex, index and constant data; CPU memory for staging.
// A dynamic buffer is mapped into a CPU copy that Unmap uploads; the upload goes into storage
// the GL orders after earlier draws, so a discard never changes what those draws read.

#include "platform/D3D11DeviceChild.h"
#include "platform/GlLog.h"

#include <vector>

class D3D11Buffer final : public D3D11DeviceChild<ID3D11Buffer, IID_ID3D11Buffer, IID_ID3D11Resource> {
public:
  static HRESULT create(const std::shared_ptr<GlDevice>& gl, const D3D11_BUFFER_DESC* desc,
                        const D3D11_SUBRESOURCE_DATA* initialData, ID3D11Buffer** buffer);
  ~D3D11Buffer() override;

  void GetType(D3D11_RESOURCE_DIMENSION* dimension) override { *dimension = D3D11_RESOURCE_DIMENSION_BUFFER; }
  void GetDesc(D3D11_BUFFER_DESC* desc) override { *desc = desc_; }

  const D3D11_BUFFER_DESC& desc() const { return desc_; }
  GLuint name() const { return name_; }
  bool staging() const { return desc_.Usage == D3D11_USAGE_STAGING; }

  HRESULT map(D3D11_MAP type, D3D11_MAPPED_SUBRESOURCE* mapped);
  void unmap();
  void copyFrom(const D3D11Buffer& source);

protected:
  void labelGlObject(const std::string& name) override {
    if (name_) glLabelObject(GL_BUFFER, name_, name);
  }

private:
  D3D11Buffer(std::shared_ptr<GlDevice> gl, const D3D11_BUFFER_DESC& desc) : D3D11DeviceChild(std::move(gl)), desc_(desc) {}

  D3D11_BUFFER_DESC desc_;
  GLuint name_ = 0;
  std::vector<unsigned char> cpu_;  // dynamic: the mapped copy; staging: the contents
  bool mapped_ = false;
  bool uploadOnUnmap_ = false;
};
