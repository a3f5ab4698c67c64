#pragma once
// Input layouts: a GL vertex array object whose attributes sit at the device's location for
// each element's semantic, so any vertex stage reading those semantics finds them.

#include "platform/D3D11DeviceChild.h"

class D3D11InputLayout final : public D3D11DeviceChild<ID3D11InputLayout, IID_ID3D11InputLayout> {
public:
  static HRESULT create(const std::shared_ptr<GlDevice>& gl, const D3D11_INPUT_ELEMENT_DESC* elements, UINT numElements,
                        const void* bytecode, SIZE_T length, ID3D11InputLayout** layout);
  ~D3D11InputLayout() override;

  GLuint vertexArray() const { return vertexArray_; }

private:
  using D3D11DeviceChild::D3D11DeviceChild;
  GLuint vertexArray_ = 0;
};
