#pragma once
// Texture storage shared by 1D, 2D and 3D textures: immutable GL storage of every level and
// array slice (or CPU memory for staging textures), uploads, read-backs, copies and views.

#include "platform/D3D11.h"
#include "platform/GlDevice.h"
#include "platform/GlFormat.h"

#include <vector>

struct GlTextureShape {
  D3D11_RESOURCE_DIMENSION dimension = D3D11_RESOURCE_DIMENSION_TEXTURE2D;
  UINT width = 1;
  UINT height = 1;
  UINT depth = 1;
  UINT mipLevels = 1;  // 0: the full chain
  UINT arraySize = 1;
  DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN;
  DXGI_SAMPLE_DESC sampleDesc = {1, 0};
  D3D11_USAGE usage = D3D11_USAGE_DEFAULT;
  UINT bindFlags = 0;
  UINT cpuAccessFlags = 0;
  UINT miscFlags = 0;
};

class GlTexture {
public:
  GlTexture() = default;
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;

  // Checks the shape as Direct3D does (resolving mipLevels 0), then allocates and uploads.
  HRESULT create(GlDevice& gl, GlTextureShape& shape, const D3D11_SUBRESOURCE_DATA* initialData);
  void destroy(GlDevice& gl);

  const GlTextureShape& shape() const { return shape_; }
  const GlTextureFormat& format() const { return *format_; }
  GLuint name() const { return name_; }
  GLenum target() const { return target_; }
  bool staging() const { return shape_.usage == D3D11_USAGE_STAGING; }
  UINT layers() const { return shape_.dimension == D3D11_RESOURCE_DIMENSION_TEXTURE3D ? 1 : shape_.arraySize; }
  UINT levelWidth(UINT level) const { return std::max(1u, shape_.width >> level); }
  UINT levelHeight(UINT level) const { return std::max(1u, shape_.height >> level); }
  UINT levelDepth(UINT level) const { return std::max(1u, shape_.depth >> level); }

  // This texture seen with another target, format or range: the texture itself when that is all
  // of it, else a new GL texture view (owned set, for the caller to delete).
  GLuint view(GLenum target, GLenum internalFormat, UINT firstLevel, UINT levels, UINT firstLayer, UINT layerCount,
              bool* owned) const;

  HRESULT map(UINT subresource, D3D11_MAP type, D3D11_MAPPED_SUBRESOURCE* mapped);
  void unmap(UINT subresource);
  // Same shape and format family; staging on either side reads back or uploads.
  bool copyFrom(GlDevice& gl, const GlTexture& source);

private:
  HRESULT validate(GlTextureShape& shape, const D3D11_SUBRESOURCE_DATA* initialData) const;
  void upload(UINT level, UINT layer, const void* data, UINT rowPitch, UINT slicePitch);
  void readBack(UINT level, UINT layer, void* data) const;
  UINT64 subresourceBytes(UINT level) const;

  GlTextureShape shape_;
  const GlTextureFormat* format_ = nullptr;
  GLuint name_ = 0;
  GLenum target_ = GL_NONE;
  std::vector<std::vector<unsigned char>> cpu_;  // staging: one tightly packed block per subresource
  std::vector<bool> mapped_;
};
