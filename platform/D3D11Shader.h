/*
 * Wraps a translated GL program in a D3D11 shader interface, with one template serving all stages.
 * create asks the device's shader store for the program and attaches it to a new object, so an
 * object handed out has a program.
 */
#pragma once
// Shader objects of the six stages: each holds its translated GL program.

#include "platform/D3D11DeviceChild.h"
#include "platform/GlLog.h"

template <class Interface, const IID& interfaceId, GlStage stage>
class D3D11Shader final : public D3D11DeviceChild<Interface, interfaceId> {
public:
  static HRESULT create(const std::shared_ptr<GlDevice>& gl, const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                        Interface** shader) {
    if (shader) *shader = nullptr;
    // Class linkage is refused outright, so a caller must pass null for it.
    if (!bytecode || linkage) return E_INVALIDARG;
    auto program = gl->shaders.program(*gl, stage, bytecode, length);
    if (!program) return E_INVALIDARG;
    auto* object = new D3D11Shader(gl);
    object->program_ = std::move(program);
    return d3d11Hand(object, shader);
  }
  ~D3D11Shader() override {
    // The context has to be current before the reference is dropped, as this may be the last one
    // and destroy the program.
    this->gl_->makeCurrent();
    program_.reset();
  }

  // Dereferences without a check, relying on create having set program_.
  const GlShaderProgram& program() const { return *program_; }

protected:
  void labelGlObject(const std::string& name) override {
    glLabelObject(GL_PROGRAM, program_->program, name);
  }

private:
  using D3D11DeviceChild<Interface, interfaceId>::D3D11DeviceChild;
  // Shared ownership: the program outlives this object if something else still holds it.
  std::shared_ptr<GlShaderProgram> program_;
};

using D3D11VertexShaderObject = D3D11Shader<ID3D11VertexShader, IID_ID3D11VertexShader, GlStage::Vertex>;
using D3D11HullShaderObject = D3D11Shader<ID3D11HullShader, IID_ID3D11HullShader, GlStage::Hull>;
using D3D11DomainShaderObject = D3D11Shader<ID3D11DomainShader, IID_ID3D11DomainShader, GlStage::Domain>;
using D3D11GeometryShaderObject = D3D11Shader<ID3D11GeometryShader, IID_ID3D11GeometryShader, GlStage::Geometry>;
using D3D11PixelShaderObject = D3D11Shader<ID3D11PixelShader, IID_ID3D11PixelShader, GlStage::Pixel>;
using D3D11ComputeShaderObject = D3D11Shader<ID3D11ComputeShader, IID_ID3D11ComputeShader, GlStage::Compute>;
