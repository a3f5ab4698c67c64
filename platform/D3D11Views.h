/*
 * Declares the three view classes over a common base that holds the resource, the description and
 * any GL texture view made for it. Each static create in the matching source file checks its
 * arguments and fills in the fields, after which the accessors only read them.
 */
#pragma once
// Shader-resource, render-target and depth-stencil views of textures.

#include "platform/D3D11DeviceChild.h"
#include "platform/D3D11Ref.h"
#include "platform/GlTexture.h"

// The size of the texture level a render-target or depth-stencil view draws into.
struct GlTargetExtent {
  UINT width = 0;
  UINT height = 0;
  bool operator==(const GlTargetExtent&) const = default;
};

// What the three views have in common: the resource they keep alive, and a GL texture view
// they may own.
template <class Interface, class Desc, const IID& interfaceId>
class D3D11View : public D3D11DeviceChild<Interface, interfaceId, IID_ID3D11View> {
public:
  // Hands out a new reference, which the caller must release.
  void GetResource(ID3D11Resource** resource) override { *resource = resource_.share(); }
  void GetDesc(Desc* desc) override { *desc = desc_; }
  ~D3D11View() override {
    // Runs before the members are destroyed, so the GL view goes while resource_ still holds the
    // texture. 0 means the view uses a name it doesn't own.
    if (ownedTexture_) this->gl_->deleteTexture(ownedTexture_);
  }

protected:
  D3D11View(std::shared_ptr<GlDevice> gl, ID3D11Resource* resource, const Desc& desc)
      : D3D11DeviceChild<Interface, interfaceId, IID_ID3D11View>(std::move(gl)), resource_(resource), desc_(desc) {}

  // Keeps the resource alive for as long as the view exists, even if the application has released
  // its own reference.
  D3D11Ref<ID3D11Resource> resource_;
  Desc desc_;
  GLuint ownedTexture_ = 0;
};

class D3D11ShaderResourceView final
    : public D3D11View<ID3D11ShaderResourceView, D3D11_SHADER_RESOURCE_VIEW_DESC, IID_ID3D11ShaderResourceView> {
public:
  static HRESULT create(const std::shared_ptr<GlDevice>& gl, ID3D11Resource* resource,
                        const D3D11_SHADER_RESOURCE_VIEW_DESC* desc, ID3D11ShaderResourceView** view);
  GLuint texture() const { return texture_; }
  GLenum target() const { return target_; }

private:
  using D3D11View::D3D11View;
  // Either the same name as ownedTexture_ or one this view must not delete.
  GLuint texture_ = 0;
  GLenum target_ = GL_NONE;
};

class D3D11RenderTargetView final
    : public D3D11View<ID3D11RenderTargetView, D3D11_RENDER_TARGET_VIEW_DESC, IID_ID3D11RenderTargetView> {
public:
  static HRESULT create(const std::shared_ptr<GlDevice>& gl, ID3D11Resource* resource,
                        const D3D11_RENDER_TARGET_VIEW_DESC* desc, ID3D11RenderTargetView** view);
  const GlAttachment& attachment() const { return attachment_; }
  const GlTargetExtent& extent() const { return extent_; }
  GlFormatKind kind() const { return kind_; }
  bool integerUnsigned() const { return unsignedInteger_; }

private:
  using D3D11View::D3D11View;
  // Which texture, level and layer to attach; a layer of -1 selects no single layer.
  GlAttachment attachment_;
  GlTargetExtent extent_;
  // Taken from the view's format, which may differ from the texture's.
  GlFormatKind kind_ = GlFormatKind::Color;
  bool unsignedInteger_ = false;
};

class D3D11DepthStencilView final
    : public D3D11View<ID3D11DepthStencilView, D3D11_DEPTH_STENCIL_VIEW_DESC, IID_ID3D11DepthStencilView> {
public:
  static HRESULT create(const std::shared_ptr<GlDevice>& gl, ID3D11Resource* resource,
                        const D3D11_DEPTH_STENCIL_VIEW_DESC* desc, ID3D11DepthStencilView** view);
  const GlAttachment& attachment() const { return attachment_; }
  const GlTargetExtent& extent() const { return extent_; }
  GLenum attachmentPoint() const { return attachmentPoint_; }

private:
  using D3D11View::D3D11View;
  GlAttachment attachment_;
  GlTargetExtent extent_;
  // create replaces this with GL_DEPTH_ATTACHMENT for storage without stencil.
  GLenum attachmentPoint_ = GL_DEPTH_STENCIL_ATTACHMENT;
};
