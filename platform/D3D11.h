/*
 * Declares the Direct3D 11 calls and data types that rendering code is written against, here
 * served by a device on OpenGL. D3D11CreateDevice hands out a device and its immediate context.
 * The device turns filled-in descriptions into resources, views, state objects, input layouts and
 * shaders; the context binds those to numbered slots and pipeline stages, and draws use whatever
 * is bound at that moment. A resource is reached by a shader or as a render target through a view,
 * which picks the format, mip levels and slices. Objects are reference counted through IUnknown.
 */
#pragma once
// Direct3D 11: the device, immediate context, resource, view, state and shader interfaces with
// their descriptions and enumerations. Numeric values are Direct3D's own, so code that builds
// these values arithmetically gets the same results.

#include "platform/Com.h"
#include "platform/Dxgi.h"
#include "platform/DxgiFormat.h"

// ---------------------------------------------------------------------------------------------
// Device creation

enum D3D_DRIVER_TYPE : unsigned int {
  // In Direct3D this goes with an explicitly chosen adapter, and HARDWARE with a null one.
  D3D_DRIVER_TYPE_UNKNOWN = 0,
  D3D_DRIVER_TYPE_HARDWARE = 1,
  D3D_DRIVER_TYPE_REFERENCE = 2,
  D3D_DRIVER_TYPE_NULL = 3,
  D3D_DRIVER_TYPE_SOFTWARE = 4,
  D3D_DRIVER_TYPE_WARP = 5,
};

// The top hex digit is the major version and the next one the minor: 0xb100 is 11_1. Later levels
// are larger numbers, so they can be compared with <.
enum D3D_FEATURE_LEVEL : unsigned int {
  D3D_FEATURE_LEVEL_9_1 = 0x9100,
  D3D_FEATURE_LEVEL_9_2 = 0x9200,
  D3D_FEATURE_LEVEL_9_3 = 0x9300,
  D3D_FEATURE_LEVEL_10_0 = 0xa000,
  D3D_FEATURE_LEVEL_10_1 = 0xa100,
  D3D_FEATURE_LEVEL_11_0 = 0xb000,
  D3D_FEATURE_LEVEL_11_1 = 0xb100,
};

// Meant for the sdkVersion argument of D3D11CreateDevice, by which a caller states the headers it
// was built with.
constexpr UINT D3D11_SDK_VERSION = 7;

// Bits to be combined in the flags argument: both together are 0x3.
enum D3D11_CREATE_DEVICE_FLAG : unsigned int {
  D3D11_CREATE_DEVICE_SINGLETHREADED = 0x1,
  D3D11_CREATE_DEVICE_DEBUG = 0x2,
};

// The top bit marks a failure, so these are negative as an HRESULT. The literals are unsigned
// because 0x887C0001 does not fit a signed 32-bit number.
constexpr HRESULT D3D11_ERROR_TOO_MANY_UNIQUE_STATE_OBJECTS = static_cast<HRESULT>(0x887C0001u);
constexpr HRESULT D3D11_ERROR_FILE_NOT_FOUND = static_cast<HRESULT>(0x887C0002u);

// Pipeline limits.
constexpr UINT D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT = 14;
// Limits such as this are counts, so the highest valid slot is one less, here 127.
constexpr UINT D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT = 128;
constexpr UINT D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT = 16;
constexpr UINT D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT = 32;
constexpr UINT D3D11_IA_VERTEX_INPUT_STRUCTURE_ELEMENT_COUNT = 32;
constexpr UINT D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT = 8;
constexpr UINT D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE = 16;
// One bit per sample; with all 32 set, no sample is masked out.
constexpr UINT D3D11_DEFAULT_SAMPLE_MASK = 0xffffffffu;
// Given as AlignedByteOffset, it places an element right behind the previous one of the same slot:
// after a 12-byte element at 0 comes offset 12. The equal value of the sample mask is a
// coincidence of type, not a shared meaning.
constexpr UINT D3D11_APPEND_ALIGNED_ELEMENT = 0xffffffffu;
// The largest finite float, handy as a MaxLOD that sets no limit.
constexpr float D3D11_FLOAT32_MAX = 3.402823466e+38f;
constexpr UINT D3D11_REQ_TEXTURE2D_U_OR_V_DIMENSION = 16384;
constexpr UINT D3D11_REQ_TEXTURE2D_ARRAY_AXIS_DIMENSION = 2048;
constexpr UINT D3D11_REQ_TEXTURE3D_U_V_OR_W_DIMENSION = 2048;
// Follows from the largest 2D size: 16384 is 2 to the 14th, and halving it down to 1 gives 15
// levels.
constexpr UINT D3D11_REQ_MIP_LEVELS = 15;

// ---------------------------------------------------------------------------------------------
// Resources

enum D3D11_USAGE : unsigned int {
  // Read and written by the GPU; the usual choice for textures and render targets.
  D3D11_USAGE_DEFAULT = 0,
  // Nothing can write to it later, so the contents have to be given at creation.
  D3D11_USAGE_IMMUTABLE = 1,
  // For data the CPU rewrites often, through Map with WRITE_DISCARD.
  D3D11_USAGE_DYNAMIC = 2,
  // Cannot be bound to the pipeline. To read back a GPU result, copy it into a staging resource
  // with CopyResource, then Map that for READ.
  D3D11_USAGE_STAGING = 3,
};

// Bits that add up in BindFlags: a texture that is rendered to and then sampled needs 0x20 | 0x8 =
// 0x28. A view of a kind not announced here is refused by Direct3D.
enum D3D11_BIND_FLAG : unsigned int {
  D3D11_BIND_VERTEX_BUFFER = 0x1,
  D3D11_BIND_INDEX_BUFFER = 0x2,
  D3D11_BIND_CONSTANT_BUFFER = 0x4,
  D3D11_BIND_SHADER_RESOURCE = 0x8,
  D3D11_BIND_STREAM_OUTPUT = 0x10,
  D3D11_BIND_RENDER_TARGET = 0x20,
  D3D11_BIND_DEPTH_STENCIL = 0x40,
  D3D11_BIND_UNORDERED_ACCESS = 0x80,
};

// Not interchangeable with D3D11_MAP: read access is 0x20000 here, while the map type for reading
// is 1.
enum D3D11_CPU_ACCESS_FLAG : unsigned int {
  D3D11_CPU_ACCESS_WRITE = 0x10000,
  D3D11_CPU_ACCESS_READ = 0x20000,
};

enum D3D11_RESOURCE_MISC_FLAG : unsigned int {
  D3D11_RESOURCE_MISC_GENERATE_MIPS = 0x1,
  D3D11_RESOURCE_MISC_SHARED = 0x2,
  // Lets a 2D texture array be viewed as a cube, with six slices to a cube.
  D3D11_RESOURCE_MISC_TEXTURECUBE = 0x4,
  D3D11_RESOURCE_MISC_BUFFER_STRUCTURED = 0x40,
};

// Tells which interface a plain ID3D11Resource really has. The numbers differ from the view
// dimensions: TEXTURE3D is 4 here but 8 for a shader resource view.
enum D3D11_RESOURCE_DIMENSION : unsigned int {
  D3D11_RESOURCE_DIMENSION_UNKNOWN = 0,
  D3D11_RESOURCE_DIMENSION_BUFFER = 1,
  D3D11_RESOURCE_DIMENSION_TEXTURE1D = 2,
  D3D11_RESOURCE_DIMENSION_TEXTURE2D = 3,
  D3D11_RESOURCE_DIMENSION_TEXTURE3D = 4,
};

// Compare these as whole values. READ_WRITE equals READ | WRITE, but 5 is NO_OVERWRITE and not a
// mix of READ and WRITE_DISCARD.
enum D3D11_MAP : unsigned int {
  D3D11_MAP_READ = 1,
  D3D11_MAP_WRITE = 2,
  D3D11_MAP_READ_WRITE = 3,
  // The old contents are lost, so the caller has to write all the data that later draws read.
  D3D11_MAP_WRITE_DISCARD = 4,
  // The caller's promise to leave alone the parts that draws already issued may still read.
  D3D11_MAP_WRITE_NO_OVERWRITE = 5,
};

// In Direct3D, makes Map return an error code where it would otherwise wait for the GPU.
constexpr UINT D3D11_MAP_FLAG_DO_NOT_WAIT = 0x100000;

struct D3D11_BUFFER_DESC {
  // For a constant buffer Direct3D wants a multiple of 16: 20 bytes of data need a width of 32.
  UINT ByteWidth;
  D3D11_USAGE Usage;
  UINT BindFlags;
  UINT CPUAccessFlags;
  UINT MiscFlags;
  // The size of one element, used with D3D11_RESOURCE_MISC_BUFFER_STRUCTURED.
  UINT StructureByteStride;
};

struct D3D11_TEXTURE1D_DESC {
  UINT Width;
  // In Direct3D 0 asks for the full chain: a width of 256 gives 9 levels, from 256 down to 1.
  UINT MipLevels;
  UINT ArraySize;
  DXGI_FORMAT Format;
  D3D11_USAGE Usage;
  UINT BindFlags;
  UINT CPUAccessFlags;
  UINT MiscFlags;
};

struct D3D11_TEXTURE2D_DESC {
  UINT Width;
  UINT Height;
  UINT MipLevels;
  // Counts 2D slices, so a single cube map has 6.
  UINT ArraySize;
  DXGI_FORMAT Format;
  // A plain texture has a sample count of 1, not 0, so a zeroed description is not enough.
  DXGI_SAMPLE_DESC SampleDesc;
  D3D11_USAGE Usage;
  UINT BindFlags;
  UINT CPUAccessFlags;
  UINT MiscFlags;
};

struct D3D11_TEXTURE3D_DESC {
  UINT Width;
  UINT Height;
  // Halves from level to level like the other two sizes: 8 layers at level 0 are 4 at level 1.
  // This also is why a 3D texture has no ArraySize.
  UINT Depth;
  UINT MipLevels;
  DXGI_FORMAT Format;
  D3D11_USAGE Usage;
  UINT BindFlags;
  UINT CPUAccessFlags;
  UINT MiscFlags;
};

// One entry per subresource, array slice by array slice, mip level by mip level within a slice.
// Pitches are in bytes; for block-compressed formats a row is one row of 4x4 blocks.
struct D3D11_SUBRESOURCE_DATA {
  // A texture with 2 slices of 3 levels takes an array of 6 entries; the fourth one is level 0 of
  // the second slice.
  const void* pSysMem;
  // For BC1 data 256 texels wide, a row is 64 blocks of 8 bytes, so the pitch is 512.
  UINT SysMemPitch;
  // The distance between depth layers, which matters for 3D textures.
  UINT SysMemSlicePitch;
};

struct D3D11_MAPPED_SUBRESOURCE {
  // Valid from a successful Map until the matching Unmap.
  void* pData;
  // May exceed the bytes a row needs, so step from row to row by this value and not by the width.
  UINT RowPitch;
  UINT DepthPitch;
};

// Subresource index of (mip, array slice) in a resource with mipLevels levels.
constexpr UINT D3D11CalcSubresource(UINT mipSlice, UINT arraySlice, UINT mipLevels) {
  // With 5 levels, mip 2 of slice 3 is 2 + 3 * 5 = 17. Swapping the first two arguments still
  // compiles but addresses another subresource.
  return mipSlice + arraySlice * mipLevels;
}

// ---------------------------------------------------------------------------------------------
// Views

enum D3D11_SRV_DIMENSION : unsigned int {
  // The chosen value decides which union member of the view description counts.
  D3D11_SRV_DIMENSION_UNKNOWN = 0,
  D3D11_SRV_DIMENSION_BUFFER = 1,
  D3D11_SRV_DIMENSION_TEXTURE1D = 2,
  D3D11_SRV_DIMENSION_TEXTURE1DARRAY = 3,
  D3D11_SRV_DIMENSION_TEXTURE2D = 4,
  D3D11_SRV_DIMENSION_TEXTURE2DARRAY = 5,
  // Has no member in the description's union, nor has its array form: a multisampled texture has
  // one mip level, so there is no range to choose.
  D3D11_SRV_DIMENSION_TEXTURE2DMS = 6,
  D3D11_SRV_DIMENSION_TEXTURE2DMSARRAY = 7,
  D3D11_SRV_DIMENSION_TEXTURE3D = 8,
  D3D11_SRV_DIMENSION_TEXTURECUBE = 9,
  D3D11_SRV_DIMENSION_TEXTURECUBEARRAY = 10,
};

// There are no cube values: cube faces are rendered to as slices of a 2D array.
enum D3D11_RTV_DIMENSION : unsigned int {
  D3D11_RTV_DIMENSION_UNKNOWN = 0,
  D3D11_RTV_DIMENSION_BUFFER = 1,
  D3D11_RTV_DIMENSION_TEXTURE1D = 2,
  D3D11_RTV_DIMENSION_TEXTURE1DARRAY = 3,
  D3D11_RTV_DIMENSION_TEXTURE2D = 4,
  D3D11_RTV_DIMENSION_TEXTURE2DARRAY = 5,
  D3D11_RTV_DIMENSION_TEXTURE2DMS = 6,
  D3D11_RTV_DIMENSION_TEXTURE2DMSARRAY = 7,
  D3D11_RTV_DIMENSION_TEXTURE3D = 8,
};

// Numbered apart from the render target dimensions: TEXTURE2D is 3 here and 4 there, so a value
// must be translated and not cast.
enum D3D11_DSV_DIMENSION : unsigned int {
  D3D11_DSV_DIMENSION_UNKNOWN = 0,
  D3D11_DSV_DIMENSION_TEXTURE1D = 1,
  D3D11_DSV_DIMENSION_TEXTURE1DARRAY = 2,
  D3D11_DSV_DIMENSION_TEXTURE2D = 3,
  D3D11_DSV_DIMENSION_TEXTURE2DARRAY = 4,
  D3D11_DSV_DIMENSION_TEXTURE2DMS = 5,
  D3D11_DSV_DIMENSION_TEXTURE2DMSARRAY = 6,
};

// In Direct3D, a view that does not write depth lets the same texture be sampled while it serves
// for the depth test.
enum D3D11_DSV_FLAG : unsigned int {
  D3D11_DSV_READ_ONLY_DEPTH = 0x1,
  D3D11_DSV_READ_ONLY_STENCIL = 0x2,
};

struct D3D11_BUFFER_SRV {
  // Counted in elements of the view's format, not bytes: with 16-byte elements, 4 starts at byte
  // 64.
  UINT FirstElement;
  UINT NumElements;
};
struct D3D11_TEX1D_SRV {
  UINT MostDetailedMip;
  // Counted from MostDetailedMip; in Direct3D 0xffffffff takes all the levels from there on.
  // Starting at 2 in a chain of 9 leaves 7.
  UINT MipLevels;
};
struct D3D11_TEX1D_ARRAY_SRV {
  UINT MostDetailedMip;
  UINT MipLevels;
  // An absolute slice in the texture; the shader's slice 0 is this one.
  UINT FirstArraySlice;
  UINT ArraySize;
};
struct D3D11_TEX2D_SRV {
  UINT MostDetailedMip;
  UINT MipLevels;
};
struct D3D11_TEX2D_ARRAY_SRV {
  UINT MostDetailedMip;
  UINT MipLevels;
  UINT FirstArraySlice;
  UINT ArraySize;
};
struct D3D11_TEX3D_SRV {
  UINT MostDetailedMip;
  UINT MipLevels;
};
struct D3D11_TEXCUBE_SRV {
  UINT MostDetailedMip;
  UINT MipLevels;
};
struct D3D11_TEXCUBE_ARRAY_SRV {
  UINT MostDetailedMip;
  UINT MipLevels;
  // Counts faces while NumCubes counts cubes: the third cube starts at face 12.
  UINT First2DArrayFace;
  UINT NumCubes;
};

struct D3D11_SHADER_RESOURCE_VIEW_DESC {
  DXGI_FORMAT Format;
  D3D11_SRV_DIMENSION ViewDimension;
  // The members overlap in memory, so fill the one that matches ViewDimension. FirstArraySlice,
  // for example, means something just with the array dimensions.
  union {
    D3D11_BUFFER_SRV Buffer;
    D3D11_TEX1D_SRV Texture1D;
    D3D11_TEX1D_ARRAY_SRV Texture1DArray;
    D3D11_TEX2D_SRV Texture2D;
    D3D11_TEX2D_ARRAY_SRV Texture2DArray;
    D3D11_TEX3D_SRV Texture3D;
    D3D11_TEXCUBE_SRV TextureCube;
    D3D11_TEXCUBE_ARRAY_SRV TextureCubeArray;
  };
};

struct D3D11_BUFFER_RTV {
  UINT FirstElement;
  UINT NumElements;
};
struct D3D11_TEX1D_RTV {
  // A single level, unlike the range of a shader resource view: rendering into a mip chain takes
  // one view per level.
  UINT MipSlice;
};
struct D3D11_TEX1D_ARRAY_RTV {
  UINT MipSlice;
  UINT FirstArraySlice;
  UINT ArraySize;
};
struct D3D11_TEX2D_RTV {
  UINT MipSlice;
};
struct D3D11_TEX2D_ARRAY_RTV {
  UINT MipSlice;
  UINT FirstArraySlice;
  UINT ArraySize;
};
struct D3D11_TEX3D_RTV {
  UINT MipSlice;
  // Depth layers as they exist at the chosen mip level, where a texture 8 deep has 4 layers at
  // level 1.
  UINT FirstWSlice;
  UINT WSize;
};

struct D3D11_RENDER_TARGET_VIEW_DESC {
  DXGI_FORMAT Format;
  D3D11_RTV_DIMENSION ViewDimension;
  // As with shader resource views, the multisampled dimensions need no member, having neither
  // levels nor depth layers to pick.
  union {
    D3D11_BUFFER_RTV Buffer;
    D3D11_TEX1D_RTV Texture1D;
    D3D11_TEX1D_ARRAY_RTV Texture1DArray;
    D3D11_TEX2D_RTV Texture2D;
    D3D11_TEX2D_ARRAY_RTV Texture2DArray;
    D3D11_TEX3D_RTV Texture3D;
  };
};

struct D3D11_TEX1D_DSV {
  UINT MipSlice;
};
struct D3D11_TEX1D_ARRAY_DSV {
  UINT MipSlice;
  UINT FirstArraySlice;
  UINT ArraySize;
};
struct D3D11_TEX2D_DSV {
  UINT MipSlice;
};
struct D3D11_TEX2D_ARRAY_DSV {
  UINT MipSlice;
  UINT FirstArraySlice;
  UINT ArraySize;
};

struct D3D11_DEPTH_STENCIL_VIEW_DESC {
  DXGI_FORMAT Format;
  D3D11_DSV_DIMENSION ViewDimension;
  // D3D11_DSV_FLAG bits; 0 gives a view that may be written.
  UINT Flags;
  union {
    D3D11_TEX1D_DSV Texture1D;
    D3D11_TEX1D_ARRAY_DSV Texture1DArray;
    D3D11_TEX2D_DSV Texture2D;
    D3D11_TEX2D_ARRAY_DSV Texture2DArray;
  };
};

// ---------------------------------------------------------------------------------------------
// Fixed-function state

enum D3D11_FILL_MODE : unsigned int {
  // Neither this enumeration nor the cull modes have a 0, so a zeroed rasterizer description is
  // not a valid one.
  D3D11_FILL_WIREFRAME = 2,
  D3D11_FILL_SOLID = 3,
};

enum D3D11_CULL_MODE : unsigned int {
  D3D11_CULL_NONE = 1,
  D3D11_CULL_FRONT = 2,
  D3D11_CULL_BACK = 3,
};

struct D3D11_RASTERIZER_DESC {
  D3D11_FILL_MODE FillMode;
  D3D11_CULL_MODE CullMode;
  // When FALSE, triangles that appear clockwise are the front faces, the opposite of OpenGL's
  // initial setting.
  BOOL FrontCounterClockwise;
  // An integer number of depth steps, not a depth; SlopeScaledDepthBias adds to it in proportion
  // to the triangle's slope.
  INT DepthBias;
  FLOAT DepthBiasClamp;
  FLOAT SlopeScaledDepthBias;
  // Direct3D's default state has this TRUE, so a description filled with zeros switches depth
  // clipping off.
  BOOL DepthClipEnable;
  BOOL ScissorEnable;
  BOOL MultisampleEnable;
  BOOL AntialiasedLineEnable;
};

enum D3D11_BLEND : unsigned int {
  D3D11_BLEND_ZERO = 1,
  D3D11_BLEND_ONE = 2,
  D3D11_BLEND_SRC_COLOR = 3,
  D3D11_BLEND_INV_SRC_COLOR = 4,
  D3D11_BLEND_SRC_ALPHA = 5,
  D3D11_BLEND_INV_SRC_ALPHA = 6,
  D3D11_BLEND_DEST_ALPHA = 7,
  D3D11_BLEND_INV_DEST_ALPHA = 8,
  D3D11_BLEND_DEST_COLOR = 9,
  D3D11_BLEND_INV_DEST_COLOR = 10,
  // For colour the factor is the smaller of source alpha and 1 minus destination alpha; for alpha
  // it is 1.
  D3D11_BLEND_SRC_ALPHA_SAT = 11,
  // The numbers jump from 11 to 14, so a table indexed by these values needs 20 entries, with 0,
  // 12 and 13 empty.
  D3D11_BLEND_BLEND_FACTOR = 14,
  D3D11_BLEND_INV_BLEND_FACTOR = 15,
  // The SRC1 factors read the pixel shader's second output, which is used as a factor and not
  // written to a target of its own.
  D3D11_BLEND_SRC1_COLOR = 16,
  D3D11_BLEND_INV_SRC1_COLOR = 17,
  D3D11_BLEND_SRC1_ALPHA = 18,
  D3D11_BLEND_INV_SRC1_ALPHA = 19,
};

enum D3D11_BLEND_OP : unsigned int {
  D3D11_BLEND_OP_ADD = 1,
  // Source minus destination; REV_SUBTRACT swaps the two.
  D3D11_BLEND_OP_SUBTRACT = 2,
  D3D11_BLEND_OP_REV_SUBTRACT = 3,
  // MIN and MAX compare the raw values and ignore both blend factors.
  D3D11_BLEND_OP_MIN = 4,
  D3D11_BLEND_OP_MAX = 5,
};

enum D3D11_COLOR_WRITE_ENABLE : unsigned int {
  D3D11_COLOR_WRITE_ENABLE_RED = 1,
  D3D11_COLOR_WRITE_ENABLE_GREEN = 2,
  D3D11_COLOR_WRITE_ENABLE_BLUE = 4,
  D3D11_COLOR_WRITE_ENABLE_ALPHA = 8,
  // All four bits, 1 + 2 + 4 + 8. Leaving out ALPHA gives 7, which keeps the target's alpha as it
  // was.
  D3D11_COLOR_WRITE_ENABLE_ALL = 15,
};

struct D3D11_RENDER_TARGET_BLEND_DESC {
  BOOL BlendEnable;
  D3D11_BLEND SrcBlend;
  D3D11_BLEND DestBlend;
  D3D11_BLEND_OP BlendOp;
  // Direct3D does not accept the _COLOR factors in the two alpha fields; their _ALPHA counterparts
  // belong here.
  D3D11_BLEND SrcBlendAlpha;
  D3D11_BLEND DestBlendAlpha;
  D3D11_BLEND_OP BlendOpAlpha;
  // Applies with blending off as well; 0 writes no colour at all.
  UINT8 RenderTargetWriteMask;
};

struct D3D11_BLEND_DESC {
  BOOL AlphaToCoverageEnable;
  // When FALSE, entry 0 of RenderTarget holds for all targets and the others are ignored.
  BOOL IndependentBlendEnable;
  // One entry for each of the D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT slots.
  D3D11_RENDER_TARGET_BLEND_DESC RenderTarget[8];
};

enum D3D11_COMPARISON_FUNC : unsigned int {
  // Values are 1 plus a mask of less (1), equal (2) and greater (4): LESS_EQUAL is 1 + 3 and
  // NOT_EQUAL is 1 + 5. The new value stands on the left, so LESS passes when the incoming depth
  // is smaller than the stored one.
  D3D11_COMPARISON_NEVER = 1,
  D3D11_COMPARISON_LESS = 2,
  D3D11_COMPARISON_EQUAL = 3,
  D3D11_COMPARISON_LESS_EQUAL = 4,
  D3D11_COMPARISON_GREATER = 5,
  D3D11_COMPARISON_NOT_EQUAL = 6,
  D3D11_COMPARISON_GREATER_EQUAL = 7,
  D3D11_COMPARISON_ALWAYS = 8,
};

enum D3D11_DEPTH_WRITE_MASK : unsigned int {
  D3D11_DEPTH_WRITE_MASK_ZERO = 0,
  D3D11_DEPTH_WRITE_MASK_ALL = 1,
};

enum D3D11_STENCIL_OP : unsigned int {
  D3D11_STENCIL_OP_KEEP = 1,
  D3D11_STENCIL_OP_ZERO = 2,
  D3D11_STENCIL_OP_REPLACE = 3,
  // Stops at 255 and 0, where INCR and DECR wrap around: 255 goes to 0 and 0 to 255.
  D3D11_STENCIL_OP_INCR_SAT = 4,
  D3D11_STENCIL_OP_DECR_SAT = 5,
  D3D11_STENCIL_OP_INVERT = 6,
  D3D11_STENCIL_OP_INCR = 7,
  D3D11_STENCIL_OP_DECR = 8,
};

struct D3D11_DEPTH_STENCILOP_DESC {
  D3D11_STENCIL_OP StencilFailOp;
  // Taken when the stencil test passes but the depth test fails; StencilFailOp applies before
  // depth matters.
  D3D11_STENCIL_OP StencilDepthFailOp;
  D3D11_STENCIL_OP StencilPassOp;
  D3D11_COMPARISON_FUNC StencilFunc;
};

struct D3D11_DEPTH_STENCIL_DESC {
  // FALSE switches off the test and the depth writes with it. To write without testing, keep it
  // TRUE and use D3D11_COMPARISON_ALWAYS.
  BOOL DepthEnable;
  D3D11_DEPTH_WRITE_MASK DepthWriteMask;
  D3D11_COMPARISON_FUNC DepthFunc;
  BOOL StencilEnable;
  // Applied to both the reference and the stored value before they are compared. With 0x0f, 0x35
  // and 0x25 count as equal.
  UINT8 StencilReadMask;
  UINT8 StencilWriteMask;
  // Which triangles are front faces is decided by the rasterizer state. The reference value is not
  // part of this state; OMSetDepthStencilState takes it.
  D3D11_DEPTH_STENCILOP_DESC FrontFace;
  D3D11_DEPTH_STENCILOP_DESC BackFace;
};

enum D3D11_CLEAR_FLAG : unsigned int {
  D3D11_CLEAR_DEPTH = 0x1,
  D3D11_CLEAR_STENCIL = 0x2,
};

// Filter bits: mip linear 0x1, mag linear 0x4, min linear 0x10, anisotropic 0x40 (with all three
// linear bits), comparison 0x80.
enum D3D11_FILTER : unsigned int {
  D3D11_FILTER_MIN_MAG_MIP_POINT = 0x00,
  D3D11_FILTER_MIN_MAG_POINT_MIP_LINEAR = 0x01,
  D3D11_FILTER_MIN_POINT_MAG_LINEAR_MIP_POINT = 0x04,
  D3D11_FILTER_MIN_POINT_MAG_MIP_LINEAR = 0x05,
  D3D11_FILTER_MIN_LINEAR_MAG_MIP_POINT = 0x10,
  D3D11_FILTER_MIN_LINEAR_MAG_POINT_MIP_LINEAR = 0x11,
  D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT = 0x14,
  D3D11_FILTER_MIN_MAG_MIP_LINEAR = 0x15,
  // 0x40 on top of the three linear bits, 0x15. Code that takes the value apart must look at 0x40
  // before it reads the lower bits as plain linear filtering.
  D3D11_FILTER_ANISOTROPIC = 0x55,
  D3D11_FILTER_COMPARISON_MIN_MAG_MIP_POINT = 0x80,
  D3D11_FILTER_COMPARISON_MIN_MAG_POINT_MIP_LINEAR = 0x81,
  D3D11_FILTER_COMPARISON_MIN_POINT_MAG_LINEAR_MIP_POINT = 0x84,
  D3D11_FILTER_COMPARISON_MIN_POINT_MAG_MIP_LINEAR = 0x85,
  D3D11_FILTER_COMPARISON_MIN_LINEAR_MAG_MIP_POINT = 0x90,
  D3D11_FILTER_COMPARISON_MIN_LINEAR_MAG_POINT_MIP_LINEAR = 0x91,
  D3D11_FILTER_COMPARISON_MIN_MAG_LINEAR_MIP_POINT = 0x94,
  D3D11_FILTER_COMPARISON_MIN_MAG_MIP_LINEAR = 0x95,
  // 0x80 + 0x55, so clearing 0x80 from a comparison filter leaves its ordinary counterpart.
  D3D11_FILTER_COMPARISON_ANISOTROPIC = 0xd5,
};

enum D3D11_TEXTURE_ADDRESS_MODE : unsigned int {
  D3D11_TEXTURE_ADDRESS_WRAP = 1,
  D3D11_TEXTURE_ADDRESS_MIRROR = 2,
  D3D11_TEXTURE_ADDRESS_CLAMP = 3,
  // Outside 0 to 1 the result is the sampler's BorderColor.
  D3D11_TEXTURE_ADDRESS_BORDER = 4,
  // Mirrors once around 0 and clamps beyond that: -0.25 reads at 0.25, and -3 reads at the edge.
  D3D11_TEXTURE_ADDRESS_MIRROR_ONCE = 5,
};

struct D3D11_SAMPLER_DESC {
  D3D11_FILTER Filter;
  D3D11_TEXTURE_ADDRESS_MODE AddressU;
  D3D11_TEXTURE_ADDRESS_MODE AddressV;
  D3D11_TEXTURE_ADDRESS_MODE AddressW;
  // Added to the computed level before the limits MinLOD and MaxLOD apply.
  FLOAT MipLODBias;
  // Has an effect with the anisotropic filters, where Direct3D takes 1 to 16.
  UINT MaxAnisotropy;
  // Has an effect with the COMPARISON filters, which return how many of the samples pass and not a
  // texel value.
  D3D11_COMPARISON_FUNC ComparisonFunc;
  FLOAT BorderColor[4];
  FLOAT MinLOD;
  // Level 0 is the most detailed, so a MaxLOD of 0 confines sampling to it.
  FLOAT MaxLOD;
};

// ---------------------------------------------------------------------------------------------
// Input assembly and rasterisation

enum D3D11_INPUT_CLASSIFICATION : unsigned int {
  D3D11_INPUT_PER_VERTEX_DATA = 0,
  D3D11_INPUT_PER_INSTANCE_DATA = 1,
};

struct D3D11_INPUT_ELEMENT_DESC {
  LPCSTR SemanticName;
  // The number at the end of a shader semantic: TEXCOORD1 is the name "TEXCOORD" with index 1.
  UINT SemanticIndex;
  DXGI_FORMAT Format;
  UINT InputSlot;
  // Counted in bytes from the start of a vertex in its slot, or D3D11_APPEND_ALIGNED_ELEMENT.
  UINT AlignedByteOffset;
  D3D11_INPUT_CLASSIFICATION InputSlotClass;
  // How many instances share one element: with 2, instances 0 and 1 read the first. Per-vertex
  // elements need 0.
  UINT InstanceDataStepRate;
};

enum D3D11_PRIMITIVE_TOPOLOGY : unsigned int {
  D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED = 0,
  D3D11_PRIMITIVE_TOPOLOGY_POINTLIST = 1,
  D3D11_PRIMITIVE_TOPOLOGY_LINELIST = 2,
  D3D11_PRIMITIVE_TOPOLOGY_LINESTRIP = 3,
  D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST = 4,
  D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP = 5,
  // The adjacency forms start at 10 and carry neighbouring vertices too: 4 per line and 6 per
  // triangle in the list forms.
  D3D11_PRIMITIVE_TOPOLOGY_LINELIST_ADJ = 10,
  D3D11_PRIMITIVE_TOPOLOGY_LINESTRIP_ADJ = 11,
  D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST_ADJ = 12,
  D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP_ADJ = 13,
  // n control points: 32 + n, n = 1 ... 32.
  D3D11_PRIMITIVE_TOPOLOGY_1_CONTROL_POINT_PATCHLIST = 33,
  // The enumeration names just the two ends. A patch of 8 points is 32 + 8 = 40, made by a cast,
  // which the fixed underlying type makes well defined.
  D3D11_PRIMITIVE_TOPOLOGY_32_CONTROL_POINT_PATCHLIST = 64,
};
using D3D_PRIMITIVE_TOPOLOGY = D3D11_PRIMITIVE_TOPOLOGY;

struct D3D11_VIEWPORT {
  FLOAT TopLeftX;
  // Measured downwards from the top edge, while OpenGL window coordinates count upwards from the
  // bottom.
  FLOAT TopLeftY;
  FLOAT Width;
  FLOAT Height;
  // Both depths lie between 0 and 1; a maximum below the minimum reverses the depth range.
  FLOAT MinDepth;
  FLOAT MaxDepth;
};

// ---------------------------------------------------------------------------------------------
// Interface identifiers of this layer (use them where D3D code writes __uuidof(Interface)).

#define HALVANE_D3D11_IID(n) {0x6b1e1000u + (n), 0x4a1d, 0x4c6e, {0x9d, 0x20, 0x44, 0x33, 0x44, 0x31, 0x31, (n)}}
// The number goes into both the first field and the last byte, so 10 gives 0x6b1e100a and a
// closing 0x0a. Numbers must stay distinct and fit one byte. Code that carries Direct3D's
// published GUIDs will not match these.
inline constexpr IID IID_ID3D11Device = HALVANE_D3D11_IID(1);
inline constexpr IID IID_ID3D11DeviceContext = HALVANE_D3D11_IID(2);
inline constexpr IID IID_ID3D11DeviceChild = HALVANE_D3D11_IID(3);
inline constexpr IID IID_ID3D11Resource = HALVANE_D3D11_IID(4);
inline constexpr IID IID_ID3D11Buffer = HALVANE_D3D11_IID(5);
inline constexpr IID IID_ID3D11Texture1D = HALVANE_D3D11_IID(6);
inline constexpr IID IID_ID3D11Texture2D = HALVANE_D3D11_IID(7);
inline constexpr IID IID_ID3D11Texture3D = HALVANE_D3D11_IID(8);
inline constexpr IID IID_ID3D11View = HALVANE_D3D11_IID(9);
inline constexpr IID IID_ID3D11ShaderResourceView = HALVANE_D3D11_IID(10);
inline constexpr IID IID_ID3D11RenderTargetView = HALVANE_D3D11_IID(11);
inline constexpr IID IID_ID3D11DepthStencilView = HALVANE_D3D11_IID(12);
inline constexpr IID IID_ID3D11RasterizerState = HALVANE_D3D11_IID(13);
inline constexpr IID IID_ID3D11BlendState = HALVANE_D3D11_IID(14);
inline constexpr IID IID_ID3D11DepthStencilState = HALVANE_D3D11_IID(15);
inline constexpr IID IID_ID3D11SamplerState = HALVANE_D3D11_IID(16);
inline constexpr IID IID_ID3D11InputLayout = HALVANE_D3D11_IID(17);
inline constexpr IID IID_ID3D11VertexShader = HALVANE_D3D11_IID(18);
inline constexpr IID IID_ID3D11HullShader = HALVANE_D3D11_IID(19);
inline constexpr IID IID_ID3D11DomainShader = HALVANE_D3D11_IID(20);
inline constexpr IID IID_ID3D11GeometryShader = HALVANE_D3D11_IID(21);
inline constexpr IID IID_ID3D11PixelShader = HALVANE_D3D11_IID(22);
inline constexpr IID IID_ID3D11ComputeShader = HALVANE_D3D11_IID(23);
#undef HALVANE_D3D11_IID

// ---------------------------------------------------------------------------------------------
// Interfaces

struct ID3D11Device;
// Declared without a body here, so callers of this header can do no more than pass pointers to it,
// or null.
struct ID3D11ClassLinkage;
struct ID3D11ClassInstance;

// The private-data GUID of an object's name: a debug device labels the object's GL object
// with it, so that the driver's messages name it.
inline constexpr GUID WKPDID_D3DDebugObjectName = {0x6b1e1001, 0x4a1d, 0x4c6e, {0x9d, 0x20, 0x44, 0x42, 0x47, 0x4e, 0x41, 0x4d}};

struct ID3D11DeviceChild : IUnknown {
  // By COM convention, an interface handed out through a pointer argument carries a reference that
  // the caller releases.
  virtual void GetDevice(ID3D11Device** device) = 0;
  // In Direct3D dataSize goes in as the room available and comes back as the size of the entry.
  virtual HRESULT GetPrivateData(REFGUID guid, UINT* dataSize, void* data) = 0;
  // The data is copied; null data removes the entry.
  virtual HRESULT SetPrivateData(REFGUID guid, UINT dataSize, const void* data) = 0;
};

struct ID3D11Resource : ID3D11DeviceChild {
  virtual void GetType(D3D11_RESOURCE_DIMENSION* dimension) = 0;
};

struct ID3D11Buffer : ID3D11Resource {
  // Not part of ID3D11Resource, since the description type differs by kind: with a plain resource,
  // ask GetType first, then convert.
  virtual void GetDesc(D3D11_BUFFER_DESC* desc) = 0;
};

struct ID3D11Texture1D : ID3D11Resource {
  virtual void GetDesc(D3D11_TEXTURE1D_DESC* desc) = 0;
};

struct ID3D11Texture2D : ID3D11Resource {
  virtual void GetDesc(D3D11_TEXTURE2D_DESC* desc) = 0;
};

struct ID3D11Texture3D : ID3D11Resource {
  virtual void GetDesc(D3D11_TEXTURE3D_DESC* desc) = 0;
};

struct ID3D11View : ID3D11DeviceChild {
  // Gives the resource behind the view, again with a reference to release.
  virtual void GetResource(ID3D11Resource** resource) = 0;
};

struct ID3D11ShaderResourceView : ID3D11View {
  virtual void GetDesc(D3D11_SHADER_RESOURCE_VIEW_DESC* desc) = 0;
};

struct ID3D11RenderTargetView : ID3D11View {
  virtual void GetDesc(D3D11_RENDER_TARGET_VIEW_DESC* desc) = 0;
};

struct ID3D11DepthStencilView : ID3D11View {
  virtual void GetDesc(D3D11_DEPTH_STENCIL_VIEW_DESC* desc) = 0;
};

struct ID3D11RasterizerState : ID3D11DeviceChild {
  virtual void GetDesc(D3D11_RASTERIZER_DESC* desc) = 0;
};

struct ID3D11BlendState : ID3D11DeviceChild {
  virtual void GetDesc(D3D11_BLEND_DESC* desc) = 0;
};

struct ID3D11DepthStencilState : ID3D11DeviceChild {
  virtual void GetDesc(D3D11_DEPTH_STENCIL_DESC* desc) = 0;
};

struct ID3D11SamplerState : ID3D11DeviceChild {
  virtual void GetDesc(D3D11_SAMPLER_DESC* desc) = 0;
};

// This and the shader types add no members. Being separate types, they stop a pixel shader from
// being passed to VSSetShader at compile time.
struct ID3D11InputLayout : ID3D11DeviceChild {};
struct ID3D11VertexShader : ID3D11DeviceChild {};
struct ID3D11HullShader : ID3D11DeviceChild {};
struct ID3D11DomainShader : ID3D11DeviceChild {};
struct ID3D11GeometryShader : ID3D11DeviceChild {};
struct ID3D11PixelShader : ID3D11DeviceChild {};
struct ID3D11ComputeShader : ID3D11DeviceChild {};

struct ID3D11DeviceContext : ID3D11DeviceChild {
  // Input assembler
  virtual void IASetInputLayout(ID3D11InputLayout* layout) = 0;
  // The three arrays run in parallel and hold numBuffers entries. A start of 2 with 3 buffers sets
  // slots 2, 3 and 4 and leaves the rest bound.
  virtual void IASetVertexBuffers(UINT startSlot, UINT numBuffers, ID3D11Buffer* const* buffers,
                                  const UINT* strides, const UINT* offsets) = 0;
  // Direct3D takes 16-bit or 32-bit unsigned indices; the offset is in bytes, unlike the start
  // index of a draw.
  virtual void IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) = 0;
  virtual void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) = 0;

  // Shader stages
  virtual void VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const* instances, UINT numInstances) = 0;
  // Hull and domain shaders work as a pair, and need one of the patch list topologies.
  virtual void HSSetShader(ID3D11HullShader* shader, ID3D11ClassInstance* const* instances, UINT numInstances) = 0;
  virtual void DSSetShader(ID3D11DomainShader* shader, ID3D11ClassInstance* const* instances, UINT numInstances) = 0;
  virtual void GSSetShader(ID3D11GeometryShader* shader, ID3D11ClassInstance* const* instances, UINT numInstances) = 0;
  virtual void PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const* instances, UINT numInstances) = 0;

  // Stages have slots of their own: a buffer bound here is not seen by the pixel shader until
  // PSSetConstantBuffers binds it too.
  virtual void VSSetConstantBuffers(UINT startSlot, UINT numBuffers, ID3D11Buffer* const* buffers) = 0;
  virtual void HSSetConstantBuffers(UINT startSlot, UINT numBuffers, ID3D11Buffer* const* buffers) = 0;
  virtual void DSSetConstantBuffers(UINT startSlot, UINT numBuffers, ID3D11Buffer* const* buffers) = 0;
  virtual void GSSetConstantBuffers(UINT startSlot, UINT numBuffers, ID3D11Buffer* const* buffers) = 0;
  virtual void PSSetConstantBuffers(UINT startSlot, UINT numBuffers, ID3D11Buffer* const* buffers) = 0;

  // A view stays bound until it is replaced. Before its texture becomes a render target, put a
  // null view in the slot, since Direct3D does not allow reading and writing one subresource at
  // once.
  virtual void VSSetShaderResources(UINT startSlot, UINT numViews, ID3D11ShaderResourceView* const* views) = 0;
  virtual void HSSetShaderResources(UINT startSlot, UINT numViews, ID3D11ShaderResourceView* const* views) = 0;
  virtual void DSSetShaderResources(UINT startSlot, UINT numViews, ID3D11ShaderResourceView* const* views) = 0;
  virtual void GSSetShaderResources(UINT startSlot, UINT numViews, ID3D11ShaderResourceView* const* views) = 0;
  virtual void PSSetShaderResources(UINT startSlot, UINT numViews, ID3D11ShaderResourceView* const* views) = 0;

  virtual void VSSetSamplers(UINT startSlot, UINT numSamplers, ID3D11SamplerState* const* samplers) = 0;
  virtual void HSSetSamplers(UINT startSlot, UINT numSamplers, ID3D11SamplerState* const* samplers) = 0;
  virtual void DSSetSamplers(UINT startSlot, UINT numSamplers, ID3D11SamplerState* const* samplers) = 0;
  virtual void GSSetSamplers(UINT startSlot, UINT numSamplers, ID3D11SamplerState* const* samplers) = 0;
  virtual void PSSetSamplers(UINT startSlot, UINT numSamplers, ID3D11SamplerState* const* samplers) = 0;

  // Rasteriser and output merger
  virtual void RSSetState(ID3D11RasterizerState* state) = 0;
  // Replaces the whole set in Direct3D: viewports past numViewports are disabled.
  virtual void RSSetViewports(UINT numViewports, const D3D11_VIEWPORT* viewports) = 0;
  // Also sets the whole group at once: slots past numViews are emptied, and a null depthStencil
  // leaves no depth buffer.
  virtual void OMSetRenderTargets(UINT numViews, ID3D11RenderTargetView* const* renderTargets,
                                  ID3D11DepthStencilView* depthStencil) = 0;
  // The factor feeds the BLEND_FACTOR blends, and null stands for 1, 1, 1, 1 in Direct3D. A
  // sampleMask of 0 lets nothing through, so pass D3D11_DEFAULT_SAMPLE_MASK for ordinary drawing.
  virtual void OMSetBlendState(ID3D11BlendState* state, const FLOAT blendFactor[4], UINT sampleMask) = 0;
  virtual void OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT stencilRef) = 0;

  // Clears ignore every pipeline state (write masks, scissor, depth-write mask).
  virtual void ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT colorRGBA[4]) = 0;
  // Whichever of depth and stencil is missing from clearFlags keeps its contents.
  virtual void ClearDepthStencilView(ID3D11DepthStencilView* view, UINT clearFlags, FLOAT depth, UINT8 stencil) = 0;

  // Draws
  virtual void Draw(UINT vertexCount, UINT startVertexLocation) = 0;
  // The base is added to each index read: index 5 with base 100 fetches vertex 105. It is signed,
  // so it may also point backwards.
  virtual void DrawIndexed(UINT indexCount, UINT startIndexLocation, INT baseVertexLocation) = 0;
  virtual void DrawInstanced(UINT vertexCountPerInstance, UINT instanceCount, UINT startVertexLocation,
                             UINT startInstanceLocation) = 0;
  // The start instance shifts the per-instance vertex data, while the shader's instance number
  // still begins at 0.
  virtual void DrawIndexedInstanced(UINT indexCountPerInstance, UINT instanceCount, UINT startIndexLocation,
                                    INT baseVertexLocation, UINT startInstanceLocation) = 0;

  // Resource access. Map supports WRITE_DISCARD on dynamic buffers and READ on staging resources.
  virtual HRESULT Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP mapType, UINT mapFlags,
                      D3D11_MAPPED_SUBRESOURCE* mapped) = 0;
  // Ends the CPU's access; call it before a draw uses the resource, and do not touch pData
  // afterwards.
  virtual void Unmap(ID3D11Resource* resource, UINT subresource) = 0;
  // The destination comes first. Both must be of the same kind and size, as the whole resource is
  // copied.
  virtual void CopyResource(ID3D11Resource* destination, ID3D11Resource* source) = 0;

  virtual void ClearState() = 0;
  // Sends queued commands on their way without waiting for them to finish.
  virtual void Flush() = 0;
};

struct ID3D11Device : IUnknown {
  // A null initialData leaves the contents undefined, which an IMMUTABLE buffer does not permit.
  virtual HRESULT CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                               ID3D11Buffer** buffer) = 0;
  virtual HRESULT CreateTexture1D(const D3D11_TEXTURE1D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                                  ID3D11Texture1D** texture) = 0;
  // Here initialData points to an array with one entry per subresource, as many as MipLevels *
  // ArraySize.
  virtual HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                                  ID3D11Texture2D** texture) = 0;
  virtual HRESULT CreateTexture3D(const D3D11_TEXTURE3D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                                  ID3D11Texture3D** texture) = 0;

  // A null desc views the whole resource in its own format.
  virtual HRESULT CreateShaderResourceView(ID3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                           ID3D11ShaderResourceView** view) = 0;
  // The resource must have been created with the bind flag that belongs to the view.
  virtual HRESULT CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc,
                                         ID3D11RenderTargetView** view) = 0;
  virtual HRESULT CreateDepthStencilView(ID3D11Resource* resource, const D3D11_DEPTH_STENCIL_VIEW_DESC* desc,
                                         ID3D11DepthStencilView** view) = 0;

  // Elements are matched to the vertex stage's inputs by semantic name and index.
  virtual HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT numElements,
                                    const void* shaderBytecode, SIZE_T bytecodeLength,
                                    ID3D11InputLayout** layout) = 0;

  virtual HRESULT CreateVertexShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                     ID3D11VertexShader** shader) = 0;
  virtual HRESULT CreateHullShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                   ID3D11HullShader** shader) = 0;
  virtual HRESULT CreateDomainShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                     ID3D11DomainShader** shader) = 0;
  virtual HRESULT CreateGeometryShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                       ID3D11GeometryShader** shader) = 0;
  virtual HRESULT CreatePixelShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                    ID3D11PixelShader** shader) = 0;
  virtual HRESULT CreateComputeShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                      ID3D11ComputeShader** shader) = 0;

  // State objects offer GetDesc but no setter: to change a setting, create another object and bind
  // that.
  virtual HRESULT CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) = 0;
  virtual HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc, ID3D11DepthStencilState** state) = 0;
  virtual HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** state) = 0;
  virtual HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** state) = 0;

  virtual void GetImmediateContext(ID3D11DeviceContext** context) = 0;
  virtual D3D_FEATURE_LEVEL GetFeatureLevel() = 0;
};

// Creates the device (on OpenGL 4.5 core) and its immediate context. Only hardware drivers and
// feature level 11_0 are offered.
HRESULT D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE software, UINT flags,
                          const D3D_FEATURE_LEVEL* featureLevels, UINT numFeatureLevels, UINT sdkVersion,
                          ID3D11Device** device, D3D_FEATURE_LEVEL* featureLevel,
                          ID3D11DeviceContext** immediateContext);
