/*
 * Implements the three D3D11 texture interfaces with one template that pairs a description with a
 * GlTexture. create converts the description to a GlTextureShape, lets the storage allocate from
 * it, and copies the resulting counts back. Views reach the storage through glTextureOf and
 * storage().
 */
#pragma once
// 1D, 2D and 3D textures: a description and its GL storage.

#include "platform/D3D11DeviceChild.h"
#include "platform/GlLog.h"
#include "platform/GlTexture.h"

// The four arguments must belong together: dimension selects which Desc fields are read, and
// GetType reports it.
template <class Interface, class Desc, const IID& interfaceId, D3D11_RESOURCE_DIMENSION dimension>
class D3D11Texture final : public D3D11DeviceChild<Interface, interfaceId, IID_ID3D11Resource> {
public:
  static HRESULT create(const std::shared_ptr<GlDevice>& gl, const Desc* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                        Interface** texture) {
    if (texture) *texture = nullptr;
    if (!desc) return E_INVALIDARG;
    auto* object = new D3D11Texture(gl, *desc);
    GlTextureShape shape = toShape(*desc);
    if (const HRESULT hr = object->storage_.create(*gl, shape, initialData); FAILED(hr)) {
      // The object is reference-counted, so a failure gives it up through Release and not through
      // delete.
      object->Release();
      return hr;
    }
    // GetDesc must report the counts in the shape after allocation, which can differ from the
    // request: in D3D11 a MipLevels of 0 asks for a full chain. The 3D description has no
    // ArraySize member, hence the compile-time test.
    object->desc_.MipLevels = shape.mipLevels;
    if constexpr (dimension != D3D11_RESOURCE_DIMENSION_TEXTURE3D) object->desc_.ArraySize = shape.arraySize;
    return d3d11Hand(object, texture);
  }
  ~D3D11Texture() override { storage_.destroy(*this->gl_); }

  void GetType(D3D11_RESOURCE_DIMENSION* type) override { *type = dimension; }
  void GetDesc(Desc* desc) override { *desc = desc_; }

  GlTexture& storage() { return storage_; }

protected:
  void labelGlObject(const std::string& name) override {
    // A name of 0 means there is no GL texture to label.
    if (storage_.name()) glLabelObject(GL_TEXTURE, storage_.name(), name);
  }

private:
  D3D11Texture(std::shared_ptr<GlDevice> gl, const Desc& desc)
      : D3D11DeviceChild<Interface, interfaceId, IID_ID3D11Resource>(std::move(gl)), desc_(desc) {}

  static GlTextureShape toShape(const Desc& d) {
    GlTextureShape s;
    s.dimension = dimension;
    s.width = d.Width;
    s.mipLevels = d.MipLevels;
    s.format = d.Format;
    s.usage = d.Usage;
    s.bindFlags = d.BindFlags;
    s.cpuAccessFlags = d.CPUAccessFlags;
    s.miscFlags = d.MiscFlags;
    // The branches are resolved at compile time because a 1D description has no Height and a 3D
    // one has no ArraySize or SampleDesc. Shape fields not set here keep their defaults.
    if constexpr (dimension == D3D11_RESOURCE_DIMENSION_TEXTURE1D) {
      s.arraySize = d.ArraySize;
    } else if constexpr (dimension == D3D11_RESOURCE_DIMENSION_TEXTURE2D) {
      s.height = d.Height;
      s.arraySize = d.ArraySize;
      s.sampleDesc = d.SampleDesc;
    } else {
      s.height = d.Height;
      s.depth = d.Depth;
    }
    return s;
  }

  Desc desc_;
  GlTexture storage_;
};

using D3D11Texture1DObject =
    D3D11Texture<ID3D11Texture1D, D3D11_TEXTURE1D_DESC, IID_ID3D11Texture1D, D3D11_RESOURCE_DIMENSION_TEXTURE1D>;
using D3D11Texture2DObject =
    D3D11Texture<ID3D11Texture2D, D3D11_TEXTURE2D_DESC, IID_ID3D11Texture2D, D3D11_RESOURCE_DIMENSION_TEXTURE2D>;
using D3D11Texture3DObject =
    D3D11Texture<ID3D11Texture3D, D3D11_TEXTURE3D_DESC, IID_ID3D11Texture3D, D3D11_RESOURCE_DIMENSION_TEXTURE3D>;

// The storage behind a texture resource, or null for buffers (and null resources).
GlTexture* glTextureOf(ID3D11Resource* resource);
