/*
 * Turns a Direct3D texture description into immutable GL storage, or into plain memory blocks for
 * a staging texture, and moves texels between the two. create normalises and validates the shape,
 * records it with its format and target, then fills either cpu_ or the GL texture; the other
 * methods work from those fields. Both kinds number subresources as layer * mipLevels + level. CPU
 * blocks hold tight rows in Direct3D's bit layout, and upload and readBack convert at the GL
 * boundary. map hands out cpu_ memory only, so what the CPU writes reaches a GL texture through
 * copyFrom.
 */
#include "platform/GlTexture.h"

#include "platform/GlLog.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Counts the halvings of the largest side down to 1, plus the base level: 256 x 64 takes 8
// halvings, so 9 levels. A size of 0 or 1 gives 1.
UINT fullChain(UINT width, UINT height, UINT depth) {
  UINT largest = std::max({width, height, depth});
  UINT levels = 1;
  while (largest > 1) {
    largest >>= 1;
    ++levels;
  }
  return levels;
}

GLenum storageTarget(const GlTextureShape& s) {
  switch (s.dimension) {
    case D3D11_RESOURCE_DIMENSION_TEXTURE1D:
      return s.arraySize > 1 ? GL_TEXTURE_1D_ARRAY : GL_TEXTURE_1D;
    case D3D11_RESOURCE_DIMENSION_TEXTURE3D:
      return GL_TEXTURE_3D;
    default:
      // arraySize counts faces, so 6 slices are one cube and 12 are a cube array of two.
      if (s.miscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE) return s.arraySize > 6 ? GL_TEXTURE_CUBE_MAP_ARRAY : GL_TEXTURE_CUBE_MAP;
      return s.arraySize > 1 ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D;
  }
}

// Direct3D stores 24-bit depth in the low bits and stencil in the top byte; GL the other way.
void swapDepthStencil24(unsigned char* texels, UINT64 bytes, bool toGl) {
  // A tail shorter than 4 bytes is left alone. The memcpy pair avoids assuming that the buffer is
  // aligned for 32-bit access.
  for (UINT64 i = 0; i + 4 <= bytes; i += 4) {
    UINT32 v;
    std::memcpy(&v, texels + i, 4);
    // Both directions are rotations by 8 bits, so no bit is lost and one undoes the other:
    // 0x12ABCDEF (stencil 12) becomes 0xABCDEF12 for GL and comes back unchanged.
    v = toGl ? (v << 8) | (v >> 24) : (v >> 8) | (v << 24);
    std::memcpy(texels + i, &v, 4);
  }
}

}  // namespace

// Finds the first broken rule, logs it and returns E_INVALIDARG. Works on the argument and not on
// shape_, which create sets only after success. Zero arraySize and mipLevels are resolved in
// place, so the caller's shape receives the real counts.
HRESULT GlTexture::validate(GlTextureShape& s, const D3D11_SUBRESOURCE_DATA* initialData) const {
  const bool is3d = s.dimension == D3D11_RESOURCE_DIMENSION_TEXTURE3D;
  const bool is1d = s.dimension == D3D11_RESOURCE_DIMENSION_TEXTURE1D;
  // 1D textures share the 2D limit; volumes have a smaller one that also covers depth.
  const UINT limit = is3d ? D3D11_REQ_TEXTURE3D_U_V_OR_W_DIMENSION : D3D11_REQ_TEXTURE2D_U_OR_V_DIMENSION;
  const char* problem = nullptr;
  // May be null for an unknown format. The chain below tests that before the branches that read
  // format->kind, so their order matters.
  const GlTextureFormat* format = glTextureFormat(s.format, s.bindFlags & D3D11_BIND_DEPTH_STENCIL);
  if (s.arraySize == 0) s.arraySize = 1;
  if (s.width == 0 || s.height == 0 || s.depth == 0 || s.width > limit || s.height > limit || s.depth > limit)
    problem = "size outside the limits";
  else if (!is3d && s.arraySize > D3D11_REQ_TEXTURE2D_ARRAY_AXIS_DIMENSION)
    problem = "too many array slices";
  else if (!format)
    problem = "format not supported";
  else if (s.sampleDesc.Count != 1 || s.sampleDesc.Quality != 0)
    problem = "multisampled textures are not supported";
  else if (s.usage > D3D11_USAGE_STAGING)
    problem = "unknown usage";
  else if (s.usage == D3D11_USAGE_IMMUTABLE && !initialData)
    problem = "an immutable texture needs initial data";
  else if (s.usage == D3D11_USAGE_STAGING && (s.bindFlags != 0 || s.cpuAccessFlags == 0))
    problem = "a staging texture has no bind flags and needs CPU access";
  else if (s.usage != D3D11_USAGE_STAGING && s.usage != D3D11_USAGE_DYNAMIC && s.cpuAccessFlags != 0)
    problem = "only dynamic and staging textures have CPU access";
  else if ((s.miscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE) &&
           (s.dimension != D3D11_RESOURCE_DIMENSION_TEXTURE2D || s.arraySize % 6 != 0 || s.width != s.height))
    problem = "a cube is a square 2D texture with a multiple of 6 slices";
  else if (format->kind == GlFormatKind::Compressed && (s.width % 4 != 0 || s.height % 4 != 0 || is1d))
    problem = "block-compressed textures are 2D or 3D with sizes a multiple of 4";
  else if ((s.bindFlags & D3D11_BIND_RENDER_TARGET) &&
           (format->kind == GlFormatKind::Compressed || format->kind == GlFormatKind::Depth ||
            format->kind == GlFormatKind::DepthStencil))
    problem = "format cannot be a render target";
  else if ((s.bindFlags & D3D11_BIND_DEPTH_STENCIL) &&
           (is3d || (format->kind != GlFormatKind::Depth && format->kind != GlFormatKind::DepthStencil)))
    problem = "format cannot be a depth-stencil target";
  else if (s.bindFlags & (D3D11_BIND_VERTEX_BUFFER | D3D11_BIND_INDEX_BUFFER | D3D11_BIND_CONSTANT_BUFFER |
                          D3D11_BIND_STREAM_OUTPUT))
    problem = "buffer bind flags on a texture";
  // The chain length is worked out only once the sizes are known to be non-zero and in range.
  // Array slices do not lengthen it, while the depth of a volume does.
  if (!problem) {
    const UINT chain = fullChain(s.width, is1d ? 1 : s.height, is3d ? s.depth : 1);
    if (s.mipLevels == 0) s.mipLevels = chain;
    if (s.mipLevels > chain) problem = "more mip levels than the size allows";
  }
  if (!problem && initialData) {
    // A volume has one layer, and its slices sit inside each level's data. The caller must supply
    // one entry for every level of every layer.
    for (UINT layer = 0; layer < (is3d ? 1 : s.arraySize) && !problem; ++layer) {
      for (UINT level = 0; level < s.mipLevels && !problem; ++level) {
        // All levels of one slice come before the next slice: with 3 levels, layer 1 level 2 is
        // entry 5.
        const D3D11_SUBRESOURCE_DATA& data = initialData[layer * s.mipLevels + level];
        const GlPitches tight = glPitches(*format, std::max(1u, s.width >> level), std::max(1u, s.height >> level));
        // Pitches may be larger than the tight sizes but not smaller, or the row copies would
        // overlap their source rows. 1D data has a single row, so its pitch is not checked, and
        // the slice pitch counts only for volumes.
        if (!data.pSysMem)
          problem = "initial data without memory";
        else if (!is1d && data.SysMemPitch < tight.row)
          problem = "initial data row pitch below the row size";
        else if (is3d && data.SysMemSlicePitch < tight.slice)
          problem = "initial data slice pitch below the slice size";
      }
    }
  }
  if (problem) {
    glLayerLog("CreateTexture: %s (format %u, %ux%ux%u, %u slices, %u levels)", problem, s.format, s.width, s.height,
               s.depth, s.arraySize, s.mipLevels);
    return E_INVALIDARG;
  }
  return S_OK;
}

// On success either cpu_ or name_ holds the texels. A failed validation leaves the object's fields
// untouched; a failure after the GL name is created leaves name_ set, and destroy releases it.
HRESULT GlTexture::create(GlDevice& gl, GlTextureShape& shape, const D3D11_SUBRESOURCE_DATA* initialData) {
  // Fields that the dimension does not use are forced to neutral values first, so that validation,
  // the level sizes and the subresource sizes can treat all dimensions alike.
  if (shape.dimension != D3D11_RESOURCE_DIMENSION_TEXTURE2D) shape.sampleDesc = {1, 0};
  if (shape.dimension == D3D11_RESOURCE_DIMENSION_TEXTURE1D) shape.height = 1;
  if (shape.dimension != D3D11_RESOURCE_DIMENSION_TEXTURE3D) shape.depth = 1;
  if (const HRESULT hr = validate(shape, initialData); FAILED(hr)) return hr;
  // shape_ and format_ must be set before layers(), staging() and subresourceBytes() are used
  // below, since those read the members and not the argument.
  shape_ = shape;
  format_ = glTextureFormat(shape.format, shape.bindFlags & D3D11_BIND_DEPTH_STENCIL);
  target_ = storageTarget(shape);
  const UINT subresources = shape.mipLevels * layers();

  // Staging textures never touch GL here: they get one block per subresource and keep name_ at 0.
  if (staging()) {
    cpu_.resize(subresources);
    mapped_.assign(subresources, false);
    for (UINT i = 0; i < subresources; ++i) {
      const UINT level = i % shape.mipLevels;
      try {
        // Zero-filled, so a staging texture without initial data reads as zeros.
        cpu_[i].assign(subresourceBytes(level), 0);
      } catch (const std::bad_alloc&) {
        glLayerLog("CreateTexture: out of memory for a staging copy of %llu bytes",
                   static_cast<unsigned long long>(subresourceBytes(level)));
        // Drops the blocks already allocated, which also makes map refuse every index.
        cpu_.clear();
        return E_OUTOFMEMORY;
      }
      if (initialData) {
        const D3D11_SUBRESOURCE_DATA& data = initialData[i];
        const GlPitches tight = glPitches(*format_, levelWidth(level), levelHeight(level));
        // Copies row by row because the source may be padded: with a tight row of 400 bytes and a
        // SysMemPitch of 512, row 2 is read at 1024 and written at 800.
        for (UINT z = 0; z < levelDepth(level); ++z)
          for (UINT row = 0; row < tight.rows; ++row)
            std::memcpy(cpu_[i].data() + z * tight.slice + row * tight.row,
                        static_cast<const unsigned char*>(data.pSysMem) + z * data.SysMemSlicePitch + row * data.SysMemPitch,
                        tight.row);
      }
    }
    return S_OK;
  }

  gl.makeCurrent();
  const GlCreationCheck check("CreateTexture");
  // Gives the name its target at once, so the calls below address the texture by name and leave
  // the texture bindings alone.
  glCreateTextures(target_, 1, &name_);
  const auto levels = static_cast<GLsizei>(shape.mipLevels);
  const auto w = static_cast<GLsizei>(shape.width);
  const auto h = static_cast<GLsizei>(shape.height);
  switch (target_) {
    case GL_TEXTURE_1D:
      glTextureStorage1D(name_, levels, format_->internalFormat, w);
      break;
    case GL_TEXTURE_1D_ARRAY:
      // GL treats the slices of a 1D array as the second dimension, so arraySize takes the place
      // of the height.
      glTextureStorage2D(name_, levels, format_->internalFormat, w, static_cast<GLsizei>(shape.arraySize));
      break;
    case GL_TEXTURE_2D:
    case GL_TEXTURE_CUBE_MAP:
      // The six faces of a single cube are implied by its target and are not passed as a count.
      glTextureStorage2D(name_, levels, format_->internalFormat, w, h);
      break;
    case GL_TEXTURE_3D:
      glTextureStorage3D(name_, levels, format_->internalFormat, w, h, static_cast<GLsizei>(shape.depth));
      break;
    default:
      // Reached by 2D arrays and cube arrays. GL counts a cube array's depth in faces, as
      // arraySize does, so it passes unchanged: 12 for two cubes.
      glTextureStorage3D(name_, levels, format_->internalFormat, w, h, static_cast<GLsizei>(shape.arraySize));
      break;
  }
  if (const HRESULT hr = check.result(); FAILED(hr)) return hr;
  // Makes shaders read alpha as 1 whatever the storage holds.
  if (format_->opaqueAlpha) glTextureParameteri(name_, GL_TEXTURE_SWIZZLE_A, GL_ONE);
  // Sampling a combined format returns either depth or stencil; this selects depth.
  if (format_->kind == GlFormatKind::DepthStencil) glTextureParameteri(name_, GL_DEPTH_STENCIL_TEXTURE_MODE, GL_DEPTH_COMPONENT);
  if (initialData) {
    // Reverses the subresource numbering: with 4 levels, entry 6 is level 2 of layer 1.
    for (UINT i = 0; i < subresources; ++i)
      upload(i % shape.mipLevels, i / shape.mipLevels, initialData[i].pSysMem, initialData[i].SysMemPitch,
             initialData[i].SysMemSlicePitch);
  }
  return check.result();
}

// Takes the device because the GL name is released through it. Clearing name_ makes a second call
// harmless, and a staging texture has nothing to delete here.
void GlTexture::destroy(GlDevice& gl) {
  if (name_) gl.deleteTexture(name_);
  name_ = 0;
}

// Size of one tightly packed subresource, with all depth slices of a volume level included.
// Staging blocks and read-back buffers are sized by it.
UINT64 GlTexture::subresourceBytes(UINT level) const {
  return glPitches(*format_, levelWidth(level), levelHeight(level)).slice * levelDepth(level);
}

// Replaces one whole level of one layer. The data is in Direct3D's layout and is never modified;
// for a volume it covers every depth slice and layer is ignored.
void GlTexture::upload(UINT level, UINT layer, const void* data, UINT rowPitch, UINT slicePitch) {
  const GlPitches tight = glPitches(*format_, levelWidth(level), levelHeight(level));
  const UINT depth = levelDepth(level);
  // A 1D row pitch carries no meaning and was not validated, so the tight size replaces it.
  if (target_ == GL_TEXTURE_1D || target_ == GL_TEXTURE_1D_ARRAY) {
    rowPitch = static_cast<UINT>(tight.row);
  }
  // Repack to tight rows when the caller's pitches differ or the texels need converting.
  std::vector<unsigned char> packed;
  const bool convert = format_->internalFormat == GL_DEPTH24_STENCIL8;
  // Conversion forces the copy even when the pitches match, because the swap works in place and
  // must not write to the caller's memory. The slice pitch matters only with more than one depth
  // slice.
  if (rowPitch != tight.row || (depth > 1 && slicePitch != tight.slice) || convert) {
    packed.resize(tight.slice * depth);
    for (UINT z = 0; z < depth; ++z)
      for (UINT row = 0; row < tight.rows; ++row)
        std::memcpy(packed.data() + z * tight.slice + row * tight.row,
                    static_cast<const unsigned char*>(data) + UINT64{z} * slicePitch + UINT64{row} * rowPitch, tight.row);
    if (convert) swapDepthStencil24(packed.data(), packed.size(), true);
    // packed lives until the function returns, so the pointer stays valid for the GL calls below.
    data = packed.data();
  }
  const auto w = static_cast<GLsizei>(levelWidth(level));
  const auto h = static_cast<GLsizei>(levelHeight(level));
  const auto l = static_cast<GLint>(level);
  const auto z = static_cast<GLint>(layer);
  const auto bytes = static_cast<GLsizei>(tight.slice * depth);
  const GLenum f = format_->uploadFormat;
  const GLenum t = format_->uploadType;
  // Sizes stay in texels. Levels smaller than a 4 x 4 block are accepted because the update covers
  // the whole level.
  if (format_->kind == GlFormatKind::Compressed) {
    const GLenum i = format_->internalFormat;
    if (target_ == GL_TEXTURE_2D)
      glCompressedTextureSubImage2D(name_, l, 0, 0, w, h, i, bytes, data);
    else if (target_ == GL_TEXTURE_3D)
      glCompressedTextureSubImage3D(name_, l, 0, 0, 0, w, h, static_cast<GLsizei>(depth), i, bytes, data);
    else
      glCompressedTextureSubImage3D(name_, l, 0, 0, z, w, h, 1, i, bytes, data);
    return;
  }
  switch (target_) {
    case GL_TEXTURE_1D:
      glTextureSubImage1D(name_, l, 0, w, f, t, data);
      break;
    case GL_TEXTURE_1D_ARRAY:
      // The layer of a 1D array is its y offset.
      glTextureSubImage2D(name_, l, 0, z, w, 1, f, t, data);
      break;
    case GL_TEXTURE_2D:
      glTextureSubImage2D(name_, l, 0, 0, w, h, f, t, data);
      break;
    case GL_TEXTURE_3D:
      glTextureSubImage3D(name_, l, 0, 0, 0, w, h, static_cast<GLsizei>(depth), f, t, data);
      break;
    default:
      // 2D arrays, cubes and cube arrays all take the layer as the z offset; for a cube that is
      // the face index.
      glTextureSubImage3D(name_, l, 0, 0, z, w, h, 1, f, t, data);
      break;
  }
}

// Inverse of upload: writes one whole subresource, tightly packed in Direct3D's layout. data must
// have room for subresourceBytes(level).
void GlTexture::readBack(UINT level, UINT layer, void* data) const {
  const auto w = static_cast<GLsizei>(levelWidth(level));
  const auto h = target_ == GL_TEXTURE_1D_ARRAY || target_ == GL_TEXTURE_1D ? 1 : static_cast<GLsizei>(levelHeight(level));
  const auto depth = static_cast<GLsizei>(levelDepth(level));
  const auto bytes = static_cast<GLsizei>(subresourceBytes(level));
  // The layer goes to y for a 1D array and to z for other layered targets. A volume starts at z 0
  // and reads levelDepth(level) slices in one call.
  const GLint y = target_ == GL_TEXTURE_1D_ARRAY ? static_cast<GLint>(layer) : 0;
  const GLint z = target_ == GL_TEXTURE_1D_ARRAY || target_ == GL_TEXTURE_3D ? 0 : static_cast<GLint>(layer);
  const auto l = static_cast<GLint>(level);
  if (format_->kind == GlFormatKind::Compressed) {
    glGetCompressedTextureSubImage(name_, l, 0, y, z, w, h, depth, bytes, data);
  } else {
    glGetTextureSubImage(name_, l, 0, y, z, w, h, depth, format_->uploadFormat, format_->uploadType, bytes, data);
    if (format_->internalFormat == GL_DEPTH24_STENCIL8)
      swapDepthStencil24(static_cast<unsigned char*>(data), static_cast<UINT64>(bytes), false);
  }
}

GLuint GlTexture::view(GLenum target, GLenum internalFormat, UINT firstLevel, UINT levels, UINT firstLayer,
                       UINT layerCount, bool* owned) const {
  // Only an exact match of target, format and full range can reuse the texture's own name;
  // anything narrower needs a view object.
  const bool whole = target == target_ && internalFormat == format_->internalFormat && firstLevel == 0 &&
                     levels == shape_.mipLevels && firstLayer == 0 && layerCount == layers();
  *owned = !whole;
  if (whole) return name_;
  GLuint view = 0;
  // glTextureView needs a name that has no target yet, so this uses glGenTextures;
  // glCreateTextures would already have given it one.
  glGenTextures(1, &view);
  glTextureView(view, target, name_, internalFormat, firstLevel, levels, firstLayer, layerCount);
  // A view has its own sampling parameters, starting at the defaults, so the alpha swizzle has to
  // be set again.
  if (format_->opaqueAlpha) glTextureParameteri(view, GL_TEXTURE_SWIZZLE_A, GL_ONE);
  return view;
}

HRESULT GlTexture::map(UINT subresource, D3D11_MAP type, D3D11_MAPPED_SUBRESOURCE* mapped) {
  const UINT access = shape_.cpuAccessFlags;
  // The index is checked before mapped_ is read. A subresource already mapped is refused until
  // unmap, and read-write needs both access flags. Other map types, such as write-discard, match
  // no branch and fail.
  const bool allowed = staging() && mapped && subresource < cpu_.size() && !mapped_[subresource] &&
                       ((type == D3D11_MAP_READ && (access & D3D11_CPU_ACCESS_READ)) ||
                        (type == D3D11_MAP_WRITE && (access & D3D11_CPU_ACCESS_WRITE)) ||
                        (type == D3D11_MAP_READ_WRITE && access == (D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE)));
  if (!allowed) {
    glLayerLog("Map: textures map only as staging resources with matching CPU access (subresource %u, type %u)",
               subresource, type);
    return E_INVALIDARG;
  }
  mapped_[subresource] = true;
  const UINT level = subresource % shape_.mipLevels;
  const GlPitches tight = glPitches(*format_, levelWidth(level), levelHeight(level));
  // Points straight into the staging block, so nothing is copied at map or unmap. The pitches are
  // the tight ones, and 3D callers step between slices by DepthPitch.
  mapped->pData = cpu_[subresource].data();
  mapped->RowPitch = static_cast<UINT>(tight.row);
  mapped->DepthPitch = static_cast<UINT>(tight.slice);
  return S_OK;
}

void GlTexture::unmap(UINT subresource) {
  // mapped_ is empty for GL textures, so the range test turns the call into a no-op for them as
  // well as for bad indices.
  if (subresource < mapped_.size()) mapped_[subresource] = false;
}

// Copies every subresource and returns false, with nothing copied, when the shapes do not match.
bool GlTexture::copyFrom(GlDevice& gl, const GlTexture& source) {
  const GlTextureShape& a = shape_;
  const GlTextureShape& b = source.shape_;
  // Formats may differ as long as the block size and compressedness agree. Equal level and layer
  // counts let one index address both sides.
  if (a.dimension != b.dimension || a.width != b.width || a.height != b.height || a.depth != b.depth ||
      a.mipLevels != b.mipLevels || layers() != source.layers() || format_->bytesPerBlock != source.format_->bytesPerBlock ||
      (format_->kind == GlFormatKind::Compressed) != (source.format_->kind == GlFormatKind::Compressed)) {
    glLayerLog("CopyResource: the resources differ in shape or format");
    return false;
  }
  gl.makeCurrent();
  for (UINT layer = 0; layer < layers(); ++layer) {
    for (UINT level = 0; level < a.mipLevels; ++level) {
      const UINT i = layer * a.mipLevels + level;
      // Staging blocks are tight on both sides, so these pitches describe the source block handed
      // to upload. Between two GL textures a single call per level, made at layer 0, copies all
      // layers; repeating it for later layers would redo the same work.
      const GlPitches tight = glPitches(*format_, levelWidth(level), levelHeight(level));
      if (staging() && source.staging())
        cpu_[i] = source.cpu_[i];
      else if (staging())
        source.readBack(level, layer, cpu_[i].data());
      else if (source.staging())
        upload(level, layer, source.cpu_[i].data(), static_cast<UINT>(tight.row), static_cast<UINT>(tight.slice));
      else if (layer == 0)
        glCopyImageSubData(source.name_, source.target_, static_cast<GLint>(level), 0, 0, 0, name_, target_,
                           static_cast<GLint>(level), 0, 0, 0, static_cast<GLsizei>(levelWidth(level)),
                           target_ == GL_TEXTURE_1D_ARRAY ? static_cast<GLsizei>(layers()) : static_cast<GLsizei>(levelHeight(level)),
                           target_ == GL_TEXTURE_3D ? static_cast<GLsizei>(levelDepth(level))
                           : target_ == GL_TEXTURE_1D_ARRAY ? 1 : static_cast<GLsizei>(layers()));
    }
  }
  return true;
}
