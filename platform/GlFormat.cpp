/*
 * Translates DXGI formats into the values OpenGL needs for textures and vertex attributes, and
 * computes the memory size of texture data. Constant tables hold the translations; the two lookup
 * functions search them by format and return a pointer into the table, or null when there is no
 * row. glPitches takes an entry found this way and uses its kind and its bytes per block to tell
 * block-compressed layouts from plain ones. Nothing here calls GL or changes after start-up, so no
 * current context is needed.
 */
#include "platform/GlFormat.h"

#include <algorithm>
#include <iterator>

namespace {

// Ties a DXGI format to its GL description. In order, the values in gl are the internal format,
// the pixel format and type of the client data, the bytes per pixel or per compressed block, the
// kind and two flags. Rows are filled by position, so a field added in the middle of
// GlTextureFormat shifts the meaning of every row.
struct TextureEntry {
  DXGI_FORMAT format;
  GlTextureFormat gl;
};

// Short names that keep the table rows on one line. Depth and DepthStencil are spelled out in the
// rows that use them.
constexpr GlFormatKind C = GlFormatKind::Color;
// Marks rows whose texels are read as whole numbers. They pair with the _INTEGER pixel formats,
// because GL rejects uploads to integer textures through plain ones such as GL_RGBA.
constexpr GlFormatKind I = GlFormatKind::Integer;
// Marks rows stored in 4x4 blocks, where the size counts a whole block: 8 bytes for BC1 and BC4,
// 16 for BC2, BC3 and BC5. Their pixel format and type are 0, since compressed uploads are
// described by the internal format and a byte count.
constexpr GlFormatKind BC = GlFormatKind::Compressed;

// The first flag is true where the format has no alpha channel, including the X8 formats that are
// stored as RGBA8; the second is true for the _SRGB formats. Typeless colour rows pick one
// reading: float for 16 and 32-bit channels, UNORM for the rest. DXGI names packed channels from
// the lowest bit, hence the _REV types: in R10G10B10A2 red takes the lowest ten bits and alpha the
// top two. BGRA formats are stored as RGBA8 or SRGB8_ALPHA8, and only the client-side order is
// GL_BGRA.
const TextureEntry kTextures[] = {
    {DXGI_FORMAT_R32G32B32A32_TYPELESS, {GL_RGBA32F, GL_RGBA, GL_FLOAT, 16, C, false, false}},
    {DXGI_FORMAT_R32G32B32A32_FLOAT, {GL_RGBA32F, GL_RGBA, GL_FLOAT, 16, C, false, false}},
    {DXGI_FORMAT_R32G32B32A32_UINT, {GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT, 16, I, false, false}},
    {DXGI_FORMAT_R32G32B32A32_SINT, {GL_RGBA32I, GL_RGBA_INTEGER, GL_INT, 16, I, false, false}},
    {DXGI_FORMAT_R32G32B32_TYPELESS, {GL_RGB32F, GL_RGB, GL_FLOAT, 12, C, true, false}},
    {DXGI_FORMAT_R32G32B32_FLOAT, {GL_RGB32F, GL_RGB, GL_FLOAT, 12, C, true, false}},
    {DXGI_FORMAT_R32G32B32_UINT, {GL_RGB32UI, GL_RGB_INTEGER, GL_UNSIGNED_INT, 12, I, true, false}},
    {DXGI_FORMAT_R32G32B32_SINT, {GL_RGB32I, GL_RGB_INTEGER, GL_INT, 12, I, true, false}},
    {DXGI_FORMAT_R16G16B16A16_TYPELESS, {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8, C, false, false}},
    {DXGI_FORMAT_R16G16B16A16_FLOAT, {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8, C, false, false}},
    {DXGI_FORMAT_R16G16B16A16_UNORM, {GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, 8, C, false, false}},
    {DXGI_FORMAT_R16G16B16A16_UINT, {GL_RGBA16UI, GL_RGBA_INTEGER, GL_UNSIGNED_SHORT, 8, I, false, false}},
    {DXGI_FORMAT_R16G16B16A16_SNORM, {GL_RGBA16_SNORM, GL_RGBA, GL_SHORT, 8, C, false, false}},
    {DXGI_FORMAT_R16G16B16A16_SINT, {GL_RGBA16I, GL_RGBA_INTEGER, GL_SHORT, 8, I, false, false}},
    {DXGI_FORMAT_R32G32_TYPELESS, {GL_RG32F, GL_RG, GL_FLOAT, 8, C, true, false}},
    {DXGI_FORMAT_R32G32_FLOAT, {GL_RG32F, GL_RG, GL_FLOAT, 8, C, true, false}},
    {DXGI_FORMAT_R32G32_UINT, {GL_RG32UI, GL_RG_INTEGER, GL_UNSIGNED_INT, 8, I, true, false}},
    {DXGI_FORMAT_R32G32_SINT, {GL_RG32I, GL_RG_INTEGER, GL_INT, 8, I, true, false}},
    {DXGI_FORMAT_D32_FLOAT_S8X24_UINT,
     {GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV, 8, GlFormatKind::DepthStencil, true, false}},
    {DXGI_FORMAT_R10G10B10A2_TYPELESS, {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, 4, C, false, false}},
    {DXGI_FORMAT_R10G10B10A2_UNORM, {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, 4, C, false, false}},
    {DXGI_FORMAT_R10G10B10A2_UINT, {GL_RGB10_A2UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT_2_10_10_10_REV, 4, I, false, false}},
    {DXGI_FORMAT_R11G11B10_FLOAT, {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV, 4, C, true, false}},
    {DXGI_FORMAT_R8G8B8A8_TYPELESS, {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, C, false, false}},
    {DXGI_FORMAT_R8G8B8A8_UNORM, {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, C, false, false}},
    {DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, C, false, true}},
    {DXGI_FORMAT_R8G8B8A8_UINT, {GL_RGBA8UI, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE, 4, I, false, false}},
    {DXGI_FORMAT_R8G8B8A8_SNORM, {GL_RGBA8_SNORM, GL_RGBA, GL_BYTE, 4, C, false, false}},
    {DXGI_FORMAT_R8G8B8A8_SINT, {GL_RGBA8I, GL_RGBA_INTEGER, GL_BYTE, 4, I, false, false}},
    {DXGI_FORMAT_R16G16_TYPELESS, {GL_RG16F, GL_RG, GL_HALF_FLOAT, 4, C, true, false}},
    {DXGI_FORMAT_R16G16_FLOAT, {GL_RG16F, GL_RG, GL_HALF_FLOAT, 4, C, true, false}},
    {DXGI_FORMAT_R16G16_UNORM, {GL_RG16, GL_RG, GL_UNSIGNED_SHORT, 4, C, true, false}},
    {DXGI_FORMAT_R16G16_UINT, {GL_RG16UI, GL_RG_INTEGER, GL_UNSIGNED_SHORT, 4, I, true, false}},
    {DXGI_FORMAT_R16G16_SNORM, {GL_RG16_SNORM, GL_RG, GL_SHORT, 4, C, true, false}},
    {DXGI_FORMAT_R16G16_SINT, {GL_RG16I, GL_RG_INTEGER, GL_SHORT, 4, I, true, false}},
    {DXGI_FORMAT_R32_TYPELESS, {GL_R32F, GL_RED, GL_FLOAT, 4, C, true, false}},
    {DXGI_FORMAT_D32_FLOAT, {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 4, GlFormatKind::Depth, true, false}},
    {DXGI_FORMAT_R32_FLOAT, {GL_R32F, GL_RED, GL_FLOAT, 4, C, true, false}},
    {DXGI_FORMAT_R32_UINT, {GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 4, I, true, false}},
    {DXGI_FORMAT_R32_SINT, {GL_R32I, GL_RED_INTEGER, GL_INT, 4, I, true, false}},
    {DXGI_FORMAT_R24G8_TYPELESS,
     {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, GlFormatKind::DepthStencil, true, false}},
    {DXGI_FORMAT_D24_UNORM_S8_UINT,
     {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, GlFormatKind::DepthStencil, true, false}},
    {DXGI_FORMAT_R24_UNORM_X8_TYPELESS,
     {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, GlFormatKind::DepthStencil, true, false}},
    {DXGI_FORMAT_R8G8_TYPELESS, {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, 2, C, true, false}},
    {DXGI_FORMAT_R8G8_UNORM, {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, 2, C, true, false}},
    {DXGI_FORMAT_R8G8_UINT, {GL_RG8UI, GL_RG_INTEGER, GL_UNSIGNED_BYTE, 2, I, true, false}},
    {DXGI_FORMAT_R8G8_SNORM, {GL_RG8_SNORM, GL_RG, GL_BYTE, 2, C, true, false}},
    {DXGI_FORMAT_R8G8_SINT, {GL_RG8I, GL_RG_INTEGER, GL_BYTE, 2, I, true, false}},
    {DXGI_FORMAT_R16_TYPELESS, {GL_R16F, GL_RED, GL_HALF_FLOAT, 2, C, true, false}},
    {DXGI_FORMAT_R16_FLOAT, {GL_R16F, GL_RED, GL_HALF_FLOAT, 2, C, true, false}},
    {DXGI_FORMAT_D16_UNORM, {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, 2, GlFormatKind::Depth, true, false}},
    {DXGI_FORMAT_R16_UNORM, {GL_R16, GL_RED, GL_UNSIGNED_SHORT, 2, C, true, false}},
    {DXGI_FORMAT_R16_UINT, {GL_R16UI, GL_RED_INTEGER, GL_UNSIGNED_SHORT, 2, I, true, false}},
    {DXGI_FORMAT_R16_SNORM, {GL_R16_SNORM, GL_RED, GL_SHORT, 2, C, true, false}},
    {DXGI_FORMAT_R16_SINT, {GL_R16I, GL_RED_INTEGER, GL_SHORT, 2, I, true, false}},
    {DXGI_FORMAT_R8_TYPELESS, {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, C, true, false}},
    {DXGI_FORMAT_R8_UNORM, {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, C, true, false}},
    {DXGI_FORMAT_R8_UINT, {GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE, 1, I, true, false}},
    {DXGI_FORMAT_R8_SNORM, {GL_R8_SNORM, GL_RED, GL_BYTE, 1, C, true, false}},
    {DXGI_FORMAT_R8_SINT, {GL_R8I, GL_RED_INTEGER, GL_BYTE, 1, I, true, false}},
    {DXGI_FORMAT_R9G9B9E5_SHAREDEXP, {GL_RGB9_E5, GL_RGB, GL_UNSIGNED_INT_5_9_9_9_REV, 4, C, true, false}},
    {DXGI_FORMAT_BC1_TYPELESS, {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, 8, BC, false, false}},
    {DXGI_FORMAT_BC1_UNORM, {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, 8, BC, false, false}},
    {DXGI_FORMAT_BC1_UNORM_SRGB, {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT, 0, 0, 8, BC, false, true}},
    {DXGI_FORMAT_BC2_TYPELESS, {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, 16, BC, false, false}},
    {DXGI_FORMAT_BC2_UNORM, {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, 16, BC, false, false}},
    {DXGI_FORMAT_BC2_UNORM_SRGB, {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, 0, 0, 16, BC, false, true}},
    {DXGI_FORMAT_BC3_TYPELESS, {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, 16, BC, false, false}},
    {DXGI_FORMAT_BC3_UNORM, {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, 16, BC, false, false}},
    {DXGI_FORMAT_BC3_UNORM_SRGB, {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, 0, 0, 16, BC, false, true}},
    {DXGI_FORMAT_BC4_TYPELESS, {GL_COMPRESSED_RED_RGTC1, 0, 0, 8, BC, true, false}},
    {DXGI_FORMAT_BC4_UNORM, {GL_COMPRESSED_RED_RGTC1, 0, 0, 8, BC, true, false}},
    {DXGI_FORMAT_BC4_SNORM, {GL_COMPRESSED_SIGNED_RED_RGTC1, 0, 0, 8, BC, true, false}},
    {DXGI_FORMAT_BC5_TYPELESS, {GL_COMPRESSED_RG_RGTC2, 0, 0, 16, BC, true, false}},
    {DXGI_FORMAT_BC5_UNORM, {GL_COMPRESSED_RG_RGTC2, 0, 0, 16, BC, true, false}},
    {DXGI_FORMAT_BC5_SNORM, {GL_COMPRESSED_SIGNED_RG_RGTC2, 0, 0, 16, BC, true, false}},
    {DXGI_FORMAT_B5G6R5_UNORM, {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, C, true, false}},
    {DXGI_FORMAT_B5G5R5A1_UNORM, {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, C, false, false}},
    {DXGI_FORMAT_B8G8R8A8_UNORM, {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, C, false, false}},
    {DXGI_FORMAT_B8G8R8X8_UNORM, {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, C, true, false}},
    {DXGI_FORMAT_B8G8R8A8_TYPELESS, {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, C, false, false}},
    {DXGI_FORMAT_B8G8R8A8_UNORM_SRGB, {GL_SRGB8_ALPHA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, C, false, true}},
    {DXGI_FORMAT_B8G8R8X8_TYPELESS, {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, C, true, false}},
    {DXGI_FORMAT_B8G8R8X8_UNORM_SRGB, {GL_SRGB8_ALPHA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, C, true, true}},
};

// Typeless formats that become depth storage when bound as a depth-stencil target.
const TextureEntry kDepthTypeless[] = {
    {DXGI_FORMAT_R32G8X24_TYPELESS,
     {GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV, 8, GlFormatKind::DepthStencil, true, false}},
    {DXGI_FORMAT_R32_TYPELESS, {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 4, GlFormatKind::Depth, true, false}},
    {DXGI_FORMAT_R16_TYPELESS, {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, 2, GlFormatKind::Depth, true, false}},
};

// Ties a DXGI format to its attribute layout. In order, the values in gl are the component count,
// the component type, the normalised flag, the integer flag and the size of the whole element in
// bytes.
struct VertexEntry {
  DXGI_FORMAT format;
  GlVertexFormat gl;
};

// UNORM and SNORM rows set the normalised flag, UINT and SINT rows the integer flag, and float
// rows neither; no row sets both. R16G16_SNORM, for example, is two GL_SHORT values, normalised,
// in 4 bytes. Integer rows need glVertexAttribIFormat or its kin to reach the shader as integers,
// as the plain calls convert to float. The B8G8R8A8 row has GL_BGRA in place of a count, which GL
// accepts only with normalised data, so the first value must not be used in arithmetic without
// checking for it.
const VertexEntry kVertices[] = {
    {DXGI_FORMAT_R32G32B32A32_FLOAT, {4, GL_FLOAT, false, false, 16}},
    {DXGI_FORMAT_R32G32B32A32_UINT, {4, GL_UNSIGNED_INT, false, true, 16}},
    {DXGI_FORMAT_R32G32B32A32_SINT, {4, GL_INT, false, true, 16}},
    {DXGI_FORMAT_R32G32B32_FLOAT, {3, GL_FLOAT, false, false, 12}},
    {DXGI_FORMAT_R32G32B32_UINT, {3, GL_UNSIGNED_INT, false, true, 12}},
    {DXGI_FORMAT_R32G32B32_SINT, {3, GL_INT, false, true, 12}},
    {DXGI_FORMAT_R16G16B16A16_FLOAT, {4, GL_HALF_FLOAT, false, false, 8}},
    {DXGI_FORMAT_R16G16B16A16_UNORM, {4, GL_UNSIGNED_SHORT, true, false, 8}},
    {DXGI_FORMAT_R16G16B16A16_UINT, {4, GL_UNSIGNED_SHORT, false, true, 8}},
    {DXGI_FORMAT_R16G16B16A16_SNORM, {4, GL_SHORT, true, false, 8}},
    {DXGI_FORMAT_R16G16B16A16_SINT, {4, GL_SHORT, false, true, 8}},
    {DXGI_FORMAT_R32G32_FLOAT, {2, GL_FLOAT, false, false, 8}},
    {DXGI_FORMAT_R32G32_UINT, {2, GL_UNSIGNED_INT, false, true, 8}},
    {DXGI_FORMAT_R32G32_SINT, {2, GL_INT, false, true, 8}},
    {DXGI_FORMAT_R10G10B10A2_UNORM, {4, GL_UNSIGNED_INT_2_10_10_10_REV, true, false, 4}},
    {DXGI_FORMAT_R8G8B8A8_UNORM, {4, GL_UNSIGNED_BYTE, true, false, 4}},
    {DXGI_FORMAT_R8G8B8A8_UINT, {4, GL_UNSIGNED_BYTE, false, true, 4}},
    {DXGI_FORMAT_R8G8B8A8_SNORM, {4, GL_BYTE, true, false, 4}},
    {DXGI_FORMAT_R8G8B8A8_SINT, {4, GL_BYTE, false, true, 4}},
    {DXGI_FORMAT_R16G16_FLOAT, {2, GL_HALF_FLOAT, false, false, 4}},
    {DXGI_FORMAT_R16G16_UNORM, {2, GL_UNSIGNED_SHORT, true, false, 4}},
    {DXGI_FORMAT_R16G16_UINT, {2, GL_UNSIGNED_SHORT, false, true, 4}},
    {DXGI_FORMAT_R16G16_SNORM, {2, GL_SHORT, true, false, 4}},
    {DXGI_FORMAT_R16G16_SINT, {2, GL_SHORT, false, true, 4}},
    {DXGI_FORMAT_R32_FLOAT, {1, GL_FLOAT, false, false, 4}},
    {DXGI_FORMAT_R32_UINT, {1, GL_UNSIGNED_INT, false, true, 4}},
    {DXGI_FORMAT_R32_SINT, {1, GL_INT, false, true, 4}},
    {DXGI_FORMAT_R8G8_UNORM, {2, GL_UNSIGNED_BYTE, true, false, 2}},
    {DXGI_FORMAT_R8G8_UINT, {2, GL_UNSIGNED_BYTE, false, true, 2}},
    {DXGI_FORMAT_R8G8_SNORM, {2, GL_BYTE, true, false, 2}},
    {DXGI_FORMAT_R8G8_SINT, {2, GL_BYTE, false, true, 2}},
    {DXGI_FORMAT_R16_FLOAT, {1, GL_HALF_FLOAT, false, false, 2}},
    {DXGI_FORMAT_R16_UNORM, {1, GL_UNSIGNED_SHORT, true, false, 2}},
    {DXGI_FORMAT_R16_UINT, {1, GL_UNSIGNED_SHORT, false, true, 2}},
    {DXGI_FORMAT_R16_SNORM, {1, GL_SHORT, true, false, 2}},
    {DXGI_FORMAT_R16_SINT, {1, GL_SHORT, false, true, 2}},
    {DXGI_FORMAT_R8_UNORM, {1, GL_UNSIGNED_BYTE, true, false, 1}},
    {DXGI_FORMAT_R8_UINT, {1, GL_UNSIGNED_BYTE, false, true, 1}},
    {DXGI_FORMAT_R8_SNORM, {1, GL_BYTE, true, false, 1}},
    {DXGI_FORMAT_R8_SINT, {1, GL_BYTE, false, true, 1}},
    {DXGI_FORMAT_B8G8R8A8_UNORM, {GL_BGRA, GL_UNSIGNED_BYTE, true, false, 4}},
};

// Works for any table whose entries have a format field; the array length is deduced from the
// argument. The first match wins, so a second row for the same format would never be reached. The
// result points into the table itself, which lives as long as the program, so callers need not
// copy or free it.
template <class Entry, std::size_t N>
const Entry* find(const Entry (&table)[N], DXGI_FORMAT format) {
  const auto it = std::find_if(std::begin(table), std::end(table), [&](const Entry& e) { return e.format == format; });
  return it == std::end(table) ? nullptr : it;
}

}  // namespace

// The same typeless format can need different storage depending on its use. R32_TYPELESS gives
// GL_DEPTH_COMPONENT32F when depthStencilBinding is true and GL_R32F otherwise; R16_TYPELESS gives
// GL_DEPTH_COMPONENT16 or GL_R16F. The choice has to be made when the texture is created, because
// GL storage cannot switch between depth and colour later.
const GlTextureFormat* glTextureFormat(DXGI_FORMAT format, bool depthStencilBinding) {
  if (depthStencilBinding) {
    // A miss here is normal and falls through: D32_FLOAT, D24_UNORM_S8_UINT and R24G8_TYPELESS are
    // depth formats in kTextures already and give the same entry with or without the flag.
    if (const auto* entry = find(kDepthTypeless, format)) return &entry->gl;
  }
  const auto* entry = find(kTextures, format);
  return entry ? &entry->gl : nullptr;
}

// Returns null for a format without a row, which includes the typeless, depth and compressed ones,
// so callers must check before reading the entry.
const GlVertexFormat* glVertexFormat(DXGI_FORMAT format) {
  const auto* entry = find(kVertices, format);
  return entry ? &entry->gl : nullptr;
}

// Returns the bytes in one row, the bytes in the whole image and the number of rows, with no
// padding between rows. That agrees with the pack and unpack alignment of 1 set in
// GlDevice::create. For compressed formats a row is a row of blocks: a 10x6 BC1 image has 3x2
// blocks of 8 bytes and gives 24, 48 and 2.
GlPitches glPitches(const GlTextureFormat& format, UINT width, UINT height) {
  if (format.kind == GlFormatKind::Compressed) {
    // Adding 3 rounds up to whole blocks, so a 1x1 mip level still occupies one full block. The
    // max also turns a side of 0 into one block.
    const UINT blocksWide = std::max(1u, (width + 3) / 4);
    const UINT blocksHigh = std::max(1u, (height + 3) / 4);
    const UINT64 row = UINT64{blocksWide} * format.bytesPerBlock;
    return {row, row * blocksHigh, blocksHigh};
  }
  // Widened before multiplying, because 32 bits are not enough for large images: 16384x16384 at 16
  // bytes per pixel is exactly 2^32 bytes and would wrap to 0. A 10x6 image at 4 bytes per pixel
  // gives 40, 240 and 6.
  const UINT64 row = UINT64{width} * format.bytesPerBlock;
  return {row, row * height, height};
}
