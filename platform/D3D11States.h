/*
 * Each class keeps the description it was created from, for GetDesc, next to the GL values derived
 * from it. Constructors are private, so objects come from create(), which checks the description
 * first. Rasterizer, blend and depth-stencil states are bound by calling apply(), while a sampler
 * is bound by its GL name. Nothing here changes an object once it is handed out.
 */
#pragma once
// Immutable fixed-function state objects, each translated to GL values once at creation and
// applied as a whole when bound.

#include "platform/D3D11DeviceChild.h"

#include <array>

class D3D11RasterizerState final : public D3D11DeviceChild<ID3D11RasterizerState, IID_ID3D11RasterizerState> {
public:
  static HRESULT create(const std::shared_ptr<GlDevice>& gl, const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** state);
  // Writes through desc unchecked, so it must not be null; the same holds for GetDesc in the other
  // state classes.
  void GetDesc(D3D11_RASTERIZER_DESC* desc) override { *desc = desc_; }
  void apply() const;
  bool scissor() const { return desc_.ScissorEnable; }

private:
  D3D11RasterizerState(std::shared_ptr<GlDevice> gl, const D3D11_RASTERIZER_DESC& desc) : D3D11DeviceChild(std::move(gl)), desc_(desc) {}
  D3D11_RASTERIZER_DESC desc_;
  // The only value translated ahead of time; apply() derives the rest from desc_.
  GLenum cullFace_ = GL_NONE;  // GL_NONE: no culling
};

class D3D11BlendState final : public D3D11DeviceChild<ID3D11BlendState, IID_ID3D11BlendState> {
public:
  static HRESULT create(const std::shared_ptr<GlDevice>& gl, const D3D11_BLEND_DESC* desc, ID3D11BlendState** state);
  // Returns the description as passed in, including target entries that creation ignored because
  // independent blending was off.
  void GetDesc(D3D11_BLEND_DESC* desc) override { *desc = desc_; }
  void apply(const std::array<float, 4>& blendFactor, UINT sampleMask) const;

private:
  // When enable is false the GL enums are 0 and must not be sent; mask is valid either way and
  // holds four bits.
  struct Target {
    bool enable;
    GLenum src, dst, op, srcAlpha, dstAlpha, opAlpha;
    UINT8 mask;
  };
  D3D11BlendState(std::shared_ptr<GlDevice> gl, const D3D11_BLEND_DESC& desc) : D3D11DeviceChild(std::move(gl)), desc_(desc) {}
  D3D11_BLEND_DESC desc_;
  std::array<Target, 8> targets_{};
};

class D3D11DepthStencilState final : public D3D11DeviceChild<ID3D11DepthStencilState, IID_ID3D11DepthStencilState> {
public:
  static HRESULT create(const std::shared_ptr<GlDevice>& gl, const D3D11_DEPTH_STENCIL_DESC* desc, ID3D11DepthStencilState** state);
  void GetDesc(D3D11_DEPTH_STENCIL_DESC* desc) override { *desc = desc_; }
  void apply(UINT stencilRef) const;

private:
  // create() fills this by position. All four fields have the same type, so reordering them would
  // compile and silently swap operations.
  struct Face {
    GLenum fail, depthFail, pass, func;
  };
  D3D11DepthStencilState(std::shared_ptr<GlDevice> gl, const D3D11_DEPTH_STENCIL_DESC& desc) : D3D11DeviceChild(std::move(gl)), desc_(desc) {}
  D3D11_DEPTH_STENCIL_DESC desc_;
  GLenum depthFunc_ = GL_LESS;
  Face front_{}, back_{};
};

class D3D11SamplerState final : public D3D11DeviceChild<ID3D11SamplerState, IID_ID3D11SamplerState> {
public:
  static HRESULT create(const std::shared_ptr<GlDevice>& gl, const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** state);
  // The only state class that owns a GL object, and so the only one with a destructor of its own.
  ~D3D11SamplerState() override;
  void GetDesc(D3D11_SAMPLER_DESC* desc) override { *desc = desc_; }
  GLuint name() const { return name_; }

private:
  D3D11SamplerState(std::shared_ptr<GlDevice> gl, const D3D11_SAMPLER_DESC& desc) : D3D11DeviceChild(std::move(gl)), desc_(desc) {}
  D3D11_SAMPLER_DESC desc_;
  GLuint name_ = 0;
};

// The states Direct3D uses when none is bound.
D3D11_RASTERIZER_DESC d3d11DefaultRasterizerDesc();
D3D11_BLEND_DESC d3d11DefaultBlendDesc();
D3D11_DEPTH_STENCIL_DESC d3d11DefaultDepthStencilDesc();
