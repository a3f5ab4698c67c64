#pragma once
// The HLSL compiler and shader reflection: D3DCompile turns HLSL into the stage blobs described
// in platform/ShaderBytecode.h, D3DReflect describes such a blob's constant buffers, resource
// bindings and signatures. Numeric values are Direct3D's own.

#include "platform/Com.h"

// ---------------------------------------------------------------------------------------------
// Blobs

// {8BA5FB08-5195-40e2-AC58-0D989C3A0102}
inline constexpr IID IID_ID3D10Blob = {0x8ba5fb08, 0x5195, 0x40e2, {0xac, 0x58, 0x0d, 0x98, 0x9c, 0x3a, 0x01, 0x02}};

struct ID3D10Blob : IUnknown {
  virtual LPVOID GetBufferPointer() = 0;
  virtual SIZE_T GetBufferSize() = 0;
};
using ID3DBlob = ID3D10Blob;
inline constexpr const IID& IID_ID3DBlob = IID_ID3D10Blob;

// A new zero-filled blob of size bytes.
HRESULT D3DCreateBlob(SIZE_T size, ID3DBlob** blob);

// ---------------------------------------------------------------------------------------------
// Compilation

struct D3D_SHADER_MACRO {
  LPCSTR Name;
  LPCSTR Definition;
};

enum D3D_INCLUDE_TYPE : unsigned int {
  D3D_INCLUDE_LOCAL = 0,   // #include "file"
  D3D_INCLUDE_SYSTEM = 1,  // #include <file>
};

// Supplies the text of #include files. Open gives the file's bytes, which stay valid until the
// matching Close; parentData is the text of the including file (null for the main source).
struct ID3DInclude {
  virtual HRESULT Open(D3D_INCLUDE_TYPE type, LPCSTR fileName, LPCVOID parentData, LPCVOID* data,
                       UINT* bytes) = 0;
  virtual HRESULT Close(LPCVOID data) = 0;

protected:
  ~ID3DInclude() = default;
};

// Resolves #include from the file system: relative to the including file's folder (for the main
// source, the folder of its source name), else relative to the working directory.
#define D3D_COMPILE_STANDARD_FILE_INCLUDE (reinterpret_cast<ID3DInclude*>(static_cast<UINT_PTR>(1)))

// Compiles the entry point of an HLSL text for a profile ("vs_5_0", "hs_5_0", "ds_5_0",
// "gs_5_0", "ps_5_0", "cs_5_0" or "vs_4_0"). On success *code holds the stage blob; on failure
// it is null and the result is E_FAIL. *errors (when asked for) receives the diagnostics text,
// zero-terminated, one "source(line,col): error: message" line each, on failure and for
// warnings on success; null when there are none. flags1 and flags2 are accepted and ignored.
HRESULT D3DCompile(LPCVOID srcData, SIZE_T srcDataSize, LPCSTR sourceName,
                   const D3D_SHADER_MACRO* defines, ID3DInclude* include, LPCSTR entryPoint,
                   LPCSTR target, UINT flags1, UINT flags2, ID3DBlob** code, ID3DBlob** errors);

// ---------------------------------------------------------------------------------------------
// Reflection

enum D3D_SHADER_VERSION_TYPE : unsigned int {
  D3D11_SHVER_PIXEL_SHADER = 0,
  D3D11_SHVER_VERTEX_SHADER = 1,
  D3D11_SHVER_GEOMETRY_SHADER = 2,
  D3D11_SHVER_HULL_SHADER = 3,
  D3D11_SHVER_DOMAIN_SHADER = 4,
  D3D11_SHVER_COMPUTE_SHADER = 5,
};

constexpr UINT D3D11_SHVER_GET_TYPE(UINT version) { return (version >> 16) & 0xffff; }
constexpr UINT D3D11_SHVER_GET_MAJOR(UINT version) { return (version >> 4) & 0xf; }
constexpr UINT D3D11_SHVER_GET_MINOR(UINT version) { return version & 0xf; }

enum D3D_CBUFFER_TYPE : unsigned int {
  D3D_CT_CBUFFER = 0,
  D3D_CT_TBUFFER = 1,
};

enum D3D_SHADER_INPUT_TYPE : unsigned int {
  D3D_SIT_CBUFFER = 0,
  D3D_SIT_TBUFFER = 1,
  D3D_SIT_TEXTURE = 2,
  D3D_SIT_SAMPLER = 3,
};

enum D3D_NAME : unsigned int {
  D3D_NAME_UNDEFINED = 0,
  D3D_NAME_POSITION = 1,
  D3D_NAME_CLIP_DISTANCE = 2,
  D3D_NAME_CULL_DISTANCE = 3,
  D3D_NAME_RENDER_TARGET_ARRAY_INDEX = 4,
  D3D_NAME_VIEWPORT_ARRAY_INDEX = 5,
  D3D_NAME_VERTEX_ID = 6,
  D3D_NAME_PRIMITIVE_ID = 7,
  D3D_NAME_INSTANCE_ID = 8,
  D3D_NAME_IS_FRONT_FACE = 9,
  D3D_NAME_SAMPLE_INDEX = 10,
  D3D_NAME_TARGET = 64,
  D3D_NAME_DEPTH = 65,
};

enum D3D_REGISTER_COMPONENT_TYPE : unsigned int {
  D3D_REGISTER_COMPONENT_UNKNOWN = 0,
  D3D_REGISTER_COMPONENT_UINT32 = 1,
  D3D_REGISTER_COMPONENT_SINT32 = 2,
  D3D_REGISTER_COMPONENT_FLOAT32 = 3,
};

struct D3D11_SHADER_DESC {
  UINT Version;  // stage type << 16 | major << 4 | minor
  LPCSTR Creator;
  UINT Flags;
  UINT ConstantBuffers;
  UINT BoundResources;
  UINT InputParameters;
  UINT OutputParameters;
};

struct D3D11_SHADER_BUFFER_DESC {
  LPCSTR Name;
  D3D_CBUFFER_TYPE Type;
  UINT Variables;
  UINT Size;  // bytes, a multiple of 16
  UINT uFlags;
};

struct D3D11_SHADER_VARIABLE_DESC {
  LPCSTR Name;
  UINT StartOffset;  // bytes from the start of the buffer
  UINT Size;         // bytes, without the padding after the last register's used part
  UINT uFlags;
  LPVOID DefaultValue;
};

struct D3D11_SHADER_INPUT_BIND_DESC {
  LPCSTR Name;
  D3D_SHADER_INPUT_TYPE Type;
  UINT BindPoint;  // the register number: N of bN, tN or sN
  UINT BindCount;
  UINT uFlags;
};

struct D3D11_SIGNATURE_PARAMETER_DESC {
  LPCSTR SemanticName;  // without its index: "TEXCOORD" for TEXCOORD3
  UINT SemanticIndex;
  UINT Register;
  D3D_NAME SystemValueType;
  D3D_REGISTER_COMPONENT_TYPE ComponentType;
  BYTE Mask;           // components present, bit 0 = x
  BYTE ReadWriteMask;  // same as Mask here
  UINT Stream;
};

struct ID3D11ShaderReflectionConstantBuffer;

// A constant-buffer member. Owned by its reflection object.
struct ID3D11ShaderReflectionVariable {
  virtual HRESULT GetDesc(D3D11_SHADER_VARIABLE_DESC* desc) = 0;
  virtual ID3D11ShaderReflectionConstantBuffer* GetBuffer() = 0;

protected:
  ~ID3D11ShaderReflectionVariable() = default;
};

// A constant buffer. Owned by its reflection object. An index or name that does not exist
// gives an object whose GetDesc fails, never null.
struct ID3D11ShaderReflectionConstantBuffer {
  virtual HRESULT GetDesc(D3D11_SHADER_BUFFER_DESC* desc) = 0;
  virtual ID3D11ShaderReflectionVariable* GetVariableByIndex(UINT index) = 0;
  virtual ID3D11ShaderReflectionVariable* GetVariableByName(LPCSTR name) = 0;

protected:
  ~ID3D11ShaderReflectionConstantBuffer() = default;
};

// {8d536ca1-0cca-4956-a837-786963755584}
inline constexpr IID IID_ID3D11ShaderReflection = {0x8d536ca1, 0x0cca, 0x4956, {0xa8, 0x37, 0x78, 0x69, 0x63, 0x75, 0x55, 0x84}};

struct ID3D11ShaderReflection : IUnknown {
  virtual HRESULT GetDesc(D3D11_SHADER_DESC* desc) = 0;
  virtual ID3D11ShaderReflectionConstantBuffer* GetConstantBufferByIndex(UINT index) = 0;
  virtual ID3D11ShaderReflectionConstantBuffer* GetConstantBufferByName(LPCSTR name) = 0;
  virtual HRESULT GetResourceBindingDesc(UINT index, D3D11_SHADER_INPUT_BIND_DESC* desc) = 0;
  virtual HRESULT GetInputParameterDesc(UINT index, D3D11_SIGNATURE_PARAMETER_DESC* desc) = 0;
  virtual HRESULT GetOutputParameterDesc(UINT index, D3D11_SIGNATURE_PARAMETER_DESC* desc) = 0;
  virtual HRESULT GetResourceBindingDescByName(LPCSTR name, D3D11_SHADER_INPUT_BIND_DESC* desc) = 0;
};

// Reflects a stage blob made by D3DCompile. A blob that is not a well-formed module of that
// kind gives E_INVALIDARG and no object; an interface other than ID3D11ShaderReflection gives
// E_NOINTERFACE.
HRESULT D3DReflect(LPCVOID srcData, SIZE_T srcDataSize, REFIID riid, void** reflector);
