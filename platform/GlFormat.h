#pragma once
// How each DXGI format is stored, uploaded and read as a vertex attribute in OpenGL.

#include "platform/DxgiFormat.h"
#include "platform/WinTypes.h"

#include <epoxy/gl.h>

enum class GlFormatKind { Color, Integer, Depth, DepthStencil, Compressed };

struct GlTextureFormat {
  GLenum internalFormat;
  GLenum uploadFormat;   // client format of texel data (for compressed: unused)
  GLenum uploadType;     // client type of texel data (for compressed: unused)
  UINT bytesPerBlock;    // bytes per texel, or per 4x4 block when compressed
  GlFormatKind kind;
  bool opaqueAlpha;      // the format has no alpha channel: sampling reads alpha 1
  bool srgb;
};

// Texture storage of a format, or null when the format cannot be a texture.
// A typeless format resolves to its depth form when bound as a depth-stencil target.
const GlTextureFormat* glTextureFormat(DXGI_FORMAT format, bool depthStencilBinding);

struct GlVertexFormat {
  GLint size;  // components, or GL_BGRA
  GLenum type;
  bool normalized;
  bool integer;
  UINT bytes;
};

// Vertex attribute layout of a format, or null when it cannot be a vertex element.
const GlVertexFormat* glVertexFormat(DXGI_FORMAT format);

// Bytes of one row and one 2D slice of a level (rows of blocks for compressed formats).
struct GlPitches {
  UINT64 row;
  UINT64 slice;
  UINT rows;
};
GlPitches glPitches(const GlTextureFormat& format, UINT width, UINT height);
