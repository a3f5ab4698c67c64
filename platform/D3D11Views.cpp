/*
 * Creates shader-resource, render-target and depth-stencil views over GL textures. Each create
 * follows the same path: find the storage, check the bind flag, fill in a default description if
 * none is given, reduce it to a ViewRange, check that range, and translate the format. Only then
 * does it make the context current and build the object. Shader views go through GlTexture::view,
 * while the two target kinds share targetRange and attachTo. A GL name created for a view is
 * recorded as owned, so that the view's destructor deletes it and leaves the resource's own
 * texture alone.
 */
#include "platform/D3D11Views.h"

#include "platform/D3D11Texture.h"
#include "platform/GlLog.h"

namespace {

// The levels and layers a view covers, and the GL target it is seen through.
struct ViewRange {
  // GL_NONE stands until srvRange or targetRange recognises the view dimension.
  GLenum target = GL_NONE;
  UINT firstLevel = 0;
  UINT levels = 1;
  UINT firstLayer = 0;
  UINT layers = 1;
};

HRESULT fail(const char* call, const char* problem) {
  glLayerLog("%s: %s", call, problem);
  return E_INVALIDARG;
}

// Formats that fix only the bit layout and so cannot be viewed directly.
// DXGI_FORMAT_R24_UNORM_X8_TYPELESS and DXGI_FORMAT_R32_FLOAT_X8X24_TYPELESS are deliberately
// absent despite their names: their depth part is typed, and viewInternalFormat accepts them for
// reading depth.
bool isTypeless(DXGI_FORMAT f) {
  switch (f) {
    case DXGI_FORMAT_R32G32B32A32_TYPELESS: case DXGI_FORMAT_R32G32B32_TYPELESS: case DXGI_FORMAT_R16G16B16A16_TYPELESS:
    case DXGI_FORMAT_R32G32_TYPELESS: case DXGI_FORMAT_R32G8X24_TYPELESS: case DXGI_FORMAT_R10G10B10A2_TYPELESS:
    case DXGI_FORMAT_R8G8B8A8_TYPELESS: case DXGI_FORMAT_R16G16_TYPELESS: case DXGI_FORMAT_R32_TYPELESS:
    case DXGI_FORMAT_R24G8_TYPELESS: case DXGI_FORMAT_R8G8_TYPELESS: case DXGI_FORMAT_R16_TYPELESS:
    case DXGI_FORMAT_R8_TYPELESS: case DXGI_FORMAT_BC1_TYPELESS: case DXGI_FORMAT_BC2_TYPELESS:
    case DXGI_FORMAT_BC3_TYPELESS: case DXGI_FORMAT_BC4_TYPELESS: case DXGI_FORMAT_BC5_TYPELESS:
    case DXGI_FORMAT_B8G8R8A8_TYPELESS: case DXGI_FORMAT_B8G8R8X8_TYPELESS:
      return true;
    default:
      return false;
  }
}

bool isDepth(const GlTextureFormat& f) { return f.kind == GlFormatKind::Depth || f.kind == GlFormatKind::DepthStencil; }

// The GL internal format a view format reads the texture as; 0 when the two are incompatible.
GLenum viewInternalFormat(const GlTexture& texture, DXGI_FORMAT viewFormat, bool depthView) {
  if (isTypeless(viewFormat)) return 0;
  // Depth textures are never reinterpreted: the result is either their own internal format or 0. A
  // depth view must map to that same format, while other views must use one of the four formats
  // that read the depth part. A stencil-reading format such as DXGI_FORMAT_X24_TYPELESS_G8_UINT
  // therefore gives 0.
  if (isDepth(texture.format())) {
    const bool readsDepth = viewFormat == DXGI_FORMAT_R24_UNORM_X8_TYPELESS || viewFormat == DXGI_FORMAT_R32_FLOAT ||
                            viewFormat == DXGI_FORMAT_R16_UNORM || viewFormat == DXGI_FORMAT_R32_FLOAT_X8X24_TYPELESS;
    const GlTextureFormat* asDepth = glTextureFormat(viewFormat, true);
    if ((depthView && asDepth && asDepth->internalFormat == texture.format().internalFormat) || (!depthView && readsDepth))
      return texture.format().internalFormat;
    return 0;
  }
  const GlTextureFormat* view = glTextureFormat(viewFormat, false);
  // Colour data can be reinterpreted when the block sizes match, so a 4-byte R8G8B8A8 texture can
  // be seen as R32_FLOAT but not as the 8-byte R16G16B16A16. Compressed and uncompressed formats
  // don't mix even at equal block size, because a compressed block covers several texels.
  if (!view || depthView || view->bytesPerBlock != texture.format().bytesPerBlock ||
      (view->kind == GlFormatKind::Compressed) != (texture.format().kind == GlFormatKind::Compressed))
    return 0;
  return view->internalFormat;
}

// Counts are taken as already resolved, so levelsFrom or targetRange must have replaced a count of
// -1 first. With 5 mip levels, a range starting at level 2 may hold up to 3.
bool fits(const GlTexture& t, const ViewRange& r) {
  return r.levels > 0 && r.firstLevel + r.levels <= t.shape().mipLevels && r.layers > 0 &&
         r.firstLayer + r.layers <= t.layers();
}

// A count of -1 means every level from mostDetailed down: with 10 levels and mostDetailed 3 the
// result is 7. Other counts pass through unchanged for fits to judge.
UINT levelsFrom(UINT mostDetailed, UINT count, const GlTexture& t) {
  return count == UINT(-1) && mostDetailed < t.shape().mipLevels ? t.shape().mipLevels - mostDetailed : count;
}

// Describes the whole texture for callers that pass no description. The array variant of the union
// is filled in even for a non-array view, which works because the plain variants begin with the
// same two fields, first mip and mip count.
D3D11_SHADER_RESOURCE_VIEW_DESC defaultSrv(const GlTexture& t) {
  D3D11_SHADER_RESOURCE_VIEW_DESC d{};
  const GlTextureShape& s = t.shape();
  // The texture's own format is kept unless it is R24G8_TYPELESS, which becomes its depth-reading
  // form. Other typeless formats stay as they are and are then turned down by viewInternalFormat,
  // so those textures need an explicit description.
  d.Format = s.format == DXGI_FORMAT_R24G8_TYPELESS ? DXGI_FORMAT_R24_UNORM_X8_TYPELESS : s.format;
  switch (s.dimension) {
    case D3D11_RESOURCE_DIMENSION_TEXTURE1D:
      d.ViewDimension = s.arraySize > 1 ? D3D11_SRV_DIMENSION_TEXTURE1DARRAY : D3D11_SRV_DIMENSION_TEXTURE1D;
      d.Texture1DArray = {0, s.mipLevels, 0, s.arraySize};
      break;
    case D3D11_RESOURCE_DIMENSION_TEXTURE3D:
      d.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE3D;
      d.Texture3D = {0, s.mipLevels};
      break;
    default:
      if (s.miscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE) {
        d.ViewDimension = s.arraySize > 6 ? D3D11_SRV_DIMENSION_TEXTURECUBEARRAY : D3D11_SRV_DIMENSION_TEXTURECUBE;
        // Cube arrays count whole cubes, not faces: an arraySize of 12 gives 2 cubes.
        d.TextureCubeArray = {0, s.mipLevels, 0, s.arraySize / 6};
      } else {
        d.ViewDimension = s.arraySize > 1 ? D3D11_SRV_DIMENSION_TEXTURE2DARRAY : D3D11_SRV_DIMENSION_TEXTURE2D;
        d.Texture2DArray = {0, s.mipLevels, 0, s.arraySize};
      }
      break;
  }
  return d;
}

// Fills r and returns whether the view dimension suits the texture. The range is written even when
// the answer is false, so callers must test the result before using it.
bool srvRange(const D3D11_SHADER_RESOURCE_VIEW_DESC& d, const GlTexture& t, ViewRange* r) {
  const D3D11_RESOURCE_DIMENSION dim = t.shape().dimension;
  const bool cube = t.shape().miscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE;
  switch (d.ViewDimension) {
    case D3D11_SRV_DIMENSION_TEXTURE1D:
      *r = {GL_TEXTURE_1D, d.Texture1D.MostDetailedMip, levelsFrom(d.Texture1D.MostDetailedMip, d.Texture1D.MipLevels, t), 0, 1};
      return dim == D3D11_RESOURCE_DIMENSION_TEXTURE1D;
    case D3D11_SRV_DIMENSION_TEXTURE1DARRAY: {
      const auto& a = d.Texture1DArray;
      *r = {GL_TEXTURE_1D_ARRAY, a.MostDetailedMip, levelsFrom(a.MostDetailedMip, a.MipLevels, t), a.FirstArraySlice, a.ArraySize};
      return dim == D3D11_RESOURCE_DIMENSION_TEXTURE1D;
    }
    case D3D11_SRV_DIMENSION_TEXTURE2D:
      *r = {GL_TEXTURE_2D, d.Texture2D.MostDetailedMip, levelsFrom(d.Texture2D.MostDetailedMip, d.Texture2D.MipLevels, t), 0, 1};
      // Only the resource dimension matters here, so a cube texture, which is a 2D resource, can
      // also be viewed as a single 2D layer or as a 2D array of its faces.
      return dim == D3D11_RESOURCE_DIMENSION_TEXTURE2D;
    case D3D11_SRV_DIMENSION_TEXTURE2DARRAY: {
      const auto& a = d.Texture2DArray;
      *r = {GL_TEXTURE_2D_ARRAY, a.MostDetailedMip, levelsFrom(a.MostDetailedMip, a.MipLevels, t), a.FirstArraySlice, a.ArraySize};
      return dim == D3D11_RESOURCE_DIMENSION_TEXTURE2D;
    }
    case D3D11_SRV_DIMENSION_TEXTURE3D:
      *r = {GL_TEXTURE_3D, d.Texture3D.MostDetailedMip, levelsFrom(d.Texture3D.MostDetailedMip, d.Texture3D.MipLevels, t), 0, 1};
      return dim == D3D11_RESOURCE_DIMENSION_TEXTURE3D;
    // GL counts cube layers in faces, so a single cube is always layers 0 to 5.
    case D3D11_SRV_DIMENSION_TEXTURECUBE:
      *r = {GL_TEXTURE_CUBE_MAP, d.TextureCube.MostDetailedMip,
            levelsFrom(d.TextureCube.MostDetailedMip, d.TextureCube.MipLevels, t), 0, 6};
      return cube;
    case D3D11_SRV_DIMENSION_TEXTURECUBEARRAY: {
      // The start is already a face index, while the size is in cubes and is multiplied:
      // First2DArrayFace 6 with NumCubes 2 covers layers 6 to 17.
      const auto& a = d.TextureCubeArray;
      *r = {GL_TEXTURE_CUBE_MAP_ARRAY, a.MostDetailedMip, levelsFrom(a.MostDetailedMip, a.MipLevels, t), a.First2DArrayFace,
            a.NumCubes * 6};
      return cube;
    }
    default:
      return false;
  }
}

// Render-target and depth views: one level, a range of layers.
bool targetRange(UINT dimension, UINT mip, UINT first, UINT count, const GlTexture& t, ViewRange* r) {
  // dimension is a private code shared with the two callers, not a D3D11 enum value, since the
  // render-target and depth enums are separate types: 1 and 2 are 1D and 1D array, 3 and 4 are 2D
  // and 2D array, 5 is 3D. A count of -1 takes the remaining layers, so 6 layers from first 2 give
  // 4.
  const D3D11_RESOURCE_DIMENSION dim = t.shape().dimension;
  *r = {GL_NONE, mip, 1, first, count == UINT(-1) && first < t.layers() ? t.layers() - first : count};
  switch (dimension) {
    case 1: r->target = GL_TEXTURE_1D; return dim == D3D11_RESOURCE_DIMENSION_TEXTURE1D;
    case 2: r->target = GL_TEXTURE_1D_ARRAY; return dim == D3D11_RESOURCE_DIMENSION_TEXTURE1D;
    case 3: r->target = GL_TEXTURE_2D; return dim == D3D11_RESOURCE_DIMENSION_TEXTURE2D;
    case 4: r->target = GL_TEXTURE_2D_ARRAY; return dim == D3D11_RESOURCE_DIMENSION_TEXTURE2D;
    case 5: r->target = GL_TEXTURE_3D; return dim == D3D11_RESOURCE_DIMENSION_TEXTURE3D;
    default: return false;
  }
}

// Attaches the texture itself where it can, else a texture view of the range.
GlAttachment attachTo(const GlTexture& t, const ViewRange& r, GLenum internalFormat, GLuint* owned) {
  GlAttachment a;
  a.level = static_cast<GLint>(r.firstLevel);
  // Plain 1D and 2D textures have no layer to select; arrays, cubes and 3D textures do.
  const bool layered = t.target() != GL_TEXTURE_1D && t.target() != GL_TEXTURE_2D;
  if (internalFormat == t.format().internalFormat) {
    a.texture = t.name();
    // -1 means no single layer is picked and the attachment is layered or the texture has no
    // layers. One layer of an array is attached by its index.
    a.layer = layered && r.layers == 1 ? static_cast<GLint>(r.firstLayer) : -1;
    return a;
  }
  bool isOwned = false;
  // A different format needs a GL texture view. One layer gets a non-array target, so the result
  // can be attached like a plain texture; a cube's faces are seen as 2D or 2D array layers.
  const GLenum viewTarget = r.target == GL_TEXTURE_1D_ARRAY || r.target == GL_TEXTURE_1D
                                ? (r.layers == 1 ? GL_TEXTURE_1D : GL_TEXTURE_1D_ARRAY)
                                : (r.layers == 1 ? GL_TEXTURE_2D : GL_TEXTURE_2D_ARRAY);
  a.texture = t.view(viewTarget, internalFormat, r.firstLevel, 1, r.firstLayer, r.layers, &isOwned);
  // Levels are renumbered inside a texture view: its level 0 is the texture's firstLevel.
  a.level = 0;
  // Only a name made for this call is passed to the caller for deletion; otherwise *owned keeps
  // its value.
  if (isOwned) *owned = a.texture;
  return a;
}

}  // namespace

HRESULT D3D11ShaderResourceView::create(const std::shared_ptr<GlDevice>& gl, ID3D11Resource* resource,
                                        const D3D11_SHADER_RESOURCE_VIEW_DESC* desc, ID3D11ShaderResourceView** view) {
  constexpr const char* call = "CreateShaderResourceView";
  if (view) *view = nullptr;
  GlTexture* texture = glTextureOf(resource);
  if (!texture) return fail(call, "only textures have shader views");
  if (!(texture->shape().bindFlags & D3D11_BIND_SHADER_RESOURCE)) return fail(call, "the texture is not bound as a shader resource");
  const D3D11_SHADER_RESOURCE_VIEW_DESC d = desc ? *desc : defaultSrv(*texture);
  ViewRange range;
  // The range must be known before it can be checked, and the format comes last because it doesn't
  // depend on either. All of this happens before any GL work.
  if (!srvRange(d, *texture, &range)) return fail(call, "view dimension does not suit the texture");
  if (range.target == GL_TEXTURE_3D) range.layers = 1;
  if (!fits(*texture, range)) return fail(call, "mip or array range outside the texture");
  const GLenum internalFormat = viewInternalFormat(*texture, d.Format, false);
  if (!internalFormat) return fail(call, "view format does not suit the texture");

  gl->makeCurrent();
  auto* object = new D3D11ShaderResourceView(gl, resource, d);
  bool owned = false;
  object->texture_ = texture->view(range.target, internalFormat, range.firstLevel, range.levels, range.firstLayer,
                                   range.layers, &owned);
  // view may return a name that doesn't belong to this object. Recording it only when owned keeps
  // the destructor from deleting the resource's texture.
  if (owned) object->ownedTexture_ = object->texture_;
  object->target_ = range.target;
  return d3d11Hand(object, view);
}

HRESULT D3D11RenderTargetView::create(const std::shared_ptr<GlDevice>& gl, ID3D11Resource* resource,
                                      const D3D11_RENDER_TARGET_VIEW_DESC* desc, ID3D11RenderTargetView** view) {
  constexpr const char* call = "CreateRenderTargetView";
  if (view) *view = nullptr;
  GlTexture* texture = glTextureOf(resource);
  if (!texture) return fail(call, "only textures have render-target views");
  if (!(texture->shape().bindFlags & D3D11_BIND_RENDER_TARGET)) return fail(call, "the texture is not bound as a render target");
  D3D11_RENDER_TARGET_VIEW_DESC d{};
  if (desc) {
    d = *desc;
  } else {
    const GlTextureShape& s = texture->shape();
    d.Format = s.format;
    d.ViewDimension = s.dimension == D3D11_RESOURCE_DIMENSION_TEXTURE1D   ? (s.arraySize > 1 ? D3D11_RTV_DIMENSION_TEXTURE1DARRAY : D3D11_RTV_DIMENSION_TEXTURE1D)
                      : s.dimension == D3D11_RESOURCE_DIMENSION_TEXTURE3D ? D3D11_RTV_DIMENSION_TEXTURE3D
                      : s.arraySize > 1                                   ? D3D11_RTV_DIMENSION_TEXTURE2DARRAY
                                                                          : D3D11_RTV_DIMENSION_TEXTURE2D;
    // The mip, first slice and slice count land at the same offsets the 1D array variant uses, and
    // the non-array variants read only the mip. The 3D variant is set separately because its third
    // field counts depth slices, with -1 for all.
    d.Texture2DArray = {0, 0, s.arraySize};
    if (d.ViewDimension == D3D11_RTV_DIMENSION_TEXTURE3D) d.Texture3D = {0, 0, UINT(-1)};
  }
  ViewRange range;
  bool ok = false;
  // Stays -1 for everything but a single slice of a 3D texture.
  GLint depthSlice = -1;
  switch (d.ViewDimension) {
    case D3D11_RTV_DIMENSION_TEXTURE1D: ok = targetRange(1, d.Texture1D.MipSlice, 0, 1, *texture, &range); break;
    case D3D11_RTV_DIMENSION_TEXTURE1DARRAY:
      ok = targetRange(2, d.Texture1DArray.MipSlice, d.Texture1DArray.FirstArraySlice, d.Texture1DArray.ArraySize, *texture, &range);
      break;
    case D3D11_RTV_DIMENSION_TEXTURE2D: ok = targetRange(3, d.Texture2D.MipSlice, 0, 1, *texture, &range); break;
    case D3D11_RTV_DIMENSION_TEXTURE2DARRAY:
      ok = targetRange(4, d.Texture2DArray.MipSlice, d.Texture2DArray.FirstArraySlice, d.Texture2DArray.ArraySize, *texture, &range);
      break;
    case D3D11_RTV_DIMENSION_TEXTURE3D: {
      // One depth slice, or all of them as a layered target.
      ok = targetRange(5, d.Texture3D.MipSlice, 0, 1, *texture, &range);
      const UINT depth = texture->levelDepth(d.Texture3D.MipSlice);
      const UINT first = d.Texture3D.FirstWSlice;
      // A WSize of -1 takes the slices from first to the end. The min keeps the subtraction from
      // wrapping: at depth 4, a first of 9 gives a count of 0, which is refused below.
      const UINT count = d.Texture3D.WSize == UINT(-1) ? depth - std::min(depth, first) : d.Texture3D.WSize;
      ok = ok && count > 0 && first + count <= depth;
      // GL attaches either one layer or the whole level. At depth 4, first 3 with WSize -1 gives
      // count 1 and is accepted as slice 3, while first 1 gives count 3 and is refused.
      if (ok && count != depth && count != 1) return fail(call, "a 3D view covers one depth slice or all of them");
      depthSlice = count == depth ? -1 : static_cast<GLint>(first);
      break;
    }
    default: break;
  }
  // A 3D range had its slices checked against the level's depth above, so fits is skipped for it
  // and the mip level needs its own test.
  if (!ok || (range.target != GL_TEXTURE_3D && !fits(*texture, range)) || range.firstLevel >= texture->shape().mipLevels)
    return fail(call, "view dimension, mip or slice range does not suit the texture");
  const GLenum internalFormat = viewInternalFormat(*texture, d.Format, false);
  if (!internalFormat) return fail(call, "view format does not suit the texture");
  // attachTo would reinterpret the format through a 2D texture view, and GL can't make one of a 3D
  // texture. With equal formats it attaches the texture directly.
  if (range.target == GL_TEXTURE_3D && internalFormat != texture->format().internalFormat)
    return fail(call, "a 3D texture is viewed in its own format");

  gl->makeCurrent();
  auto* object = new D3D11RenderTargetView(gl, resource, d);
  object->attachment_ = attachTo(*texture, range, internalFormat, &object->ownedTexture_);
  // Replaces the layer attachTo chose, since the range for a 3D texture always says one layer and
  // knows nothing of depth slices.
  if (range.target == GL_TEXTURE_3D) object->attachment_.layer = depthSlice;
  // The size is that of the selected mip level, not of the whole texture.
  object->extent_ = {texture->levelWidth(range.firstLevel), texture->levelHeight(range.firstLevel)};
  const GlTextureFormat* viewFormat = glTextureFormat(d.Format, false);
  object->kind_ = viewFormat->kind;
  // Looks at the upload type alone, independently of kind_.
  object->unsignedInteger_ = viewFormat->uploadType == GL_UNSIGNED_BYTE || viewFormat->uploadType == GL_UNSIGNED_SHORT ||
                             viewFormat->uploadType == GL_UNSIGNED_INT || viewFormat->uploadType == GL_UNSIGNED_INT_2_10_10_10_REV;
  return d3d11Hand(object, view);
}

HRESULT D3D11DepthStencilView::create(const std::shared_ptr<GlDevice>& gl, ID3D11Resource* resource,
                                      const D3D11_DEPTH_STENCIL_VIEW_DESC* desc, ID3D11DepthStencilView** view) {
  constexpr const char* call = "CreateDepthStencilView";
  if (view) *view = nullptr;
  GlTexture* texture = glTextureOf(resource);
  if (!texture) return fail(call, "only textures have depth-stencil views");
  if (!(texture->shape().bindFlags & D3D11_BIND_DEPTH_STENCIL)) return fail(call, "the texture is not bound as a depth-stencil target");
  D3D11_DEPTH_STENCIL_VIEW_DESC d{};
  if (desc) {
    d = *desc;
  } else {
    const GlTextureShape& s = texture->shape();
    // Typeless storage is given the depth format of the same bit layout, because
    // viewInternalFormat turns typeless view formats down.
    d.Format = s.format == DXGI_FORMAT_R24G8_TYPELESS   ? DXGI_FORMAT_D24_UNORM_S8_UINT
               : s.format == DXGI_FORMAT_R32_TYPELESS   ? DXGI_FORMAT_D32_FLOAT
               : s.format == DXGI_FORMAT_R16_TYPELESS   ? DXGI_FORMAT_D16_UNORM
               : s.format == DXGI_FORMAT_R32G8X24_TYPELESS ? DXGI_FORMAT_D32_FLOAT_S8X24_UINT
                                                          : s.format;
    // A 3D texture falls into the 2D branch here and is then refused by targetRange, as no depth
    // view dimension matches it.
    d.ViewDimension = s.dimension == D3D11_RESOURCE_DIMENSION_TEXTURE1D
                          ? (s.arraySize > 1 ? D3D11_DSV_DIMENSION_TEXTURE1DARRAY : D3D11_DSV_DIMENSION_TEXTURE1D)
                          : (s.arraySize > 1 ? D3D11_DSV_DIMENSION_TEXTURE2DARRAY : D3D11_DSV_DIMENSION_TEXTURE2D);
    d.Texture2DArray = {0, 0, s.arraySize};
  }
  ViewRange range;
  bool ok = false;
  switch (d.ViewDimension) {
    case D3D11_DSV_DIMENSION_TEXTURE1D: ok = targetRange(1, d.Texture1D.MipSlice, 0, 1, *texture, &range); break;
    case D3D11_DSV_DIMENSION_TEXTURE1DARRAY:
      ok = targetRange(2, d.Texture1DArray.MipSlice, d.Texture1DArray.FirstArraySlice, d.Texture1DArray.ArraySize, *texture, &range);
      break;
    case D3D11_DSV_DIMENSION_TEXTURE2D: ok = targetRange(3, d.Texture2D.MipSlice, 0, 1, *texture, &range); break;
    case D3D11_DSV_DIMENSION_TEXTURE2DARRAY:
      ok = targetRange(4, d.Texture2DArray.MipSlice, d.Texture2DArray.FirstArraySlice, d.Texture2DArray.ArraySize, *texture, &range);
      break;
    default: break;
  }
  if (!ok || !fits(*texture, range)) return fail(call, "view dimension, mip or slice range does not suit the texture");
  const GLenum internalFormat = viewInternalFormat(*texture, d.Format, true);
  if (!internalFormat) return fail(call, "view format does not suit the texture");

  gl->makeCurrent();
  auto* object = new D3D11DepthStencilView(gl, resource, d);
  // For depth views the format check yields only the texture's own internal format, so attachTo
  // attaches the texture directly and ownedTexture_ stays 0.
  object->attachment_ = attachTo(*texture, range, internalFormat, &object->ownedTexture_);
  object->extent_ = {texture->levelWidth(range.firstLevel), texture->levelHeight(range.firstLevel)};
  // Chosen from the texture's format: storage with stencil must be attached at the combined point
  // for stencil to be reachable.
  object->attachmentPoint_ =
      texture->format().kind == GlFormatKind::DepthStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
  return d3d11Hand(object, view);
}
