// Shader stage blobs on arbitrary bytes: the reflection the engine reads buffers and bindings
// from, then the device's shader creation of the reflected stage, where the translator reads
// the bytecode.

#include "platform/D3D11.h"
#include "platform/D3D11Ref.h"
#include "platform/D3DCompiler.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Made once in LLVMFuzzerInitialize and shared by every input, since making a device per input
// would be slow.
ID3D11Device* device = nullptr;
// Keeps the reads of names and offsets from being optimised away.
volatile std::size_t readSink = 0;

// Shader is deduced from the creation method passed in. The result code is ignored because a
// refused shader is a valid outcome here, and a made one is held only until the function returns.
template <class Shader>
void create(HRESULT (ID3D11Device::*make)(const void*, SIZE_T, ID3D11ClassLinkage*, Shader**),
            const std::uint8_t* data, std::size_t size) {
  D3D11Ref<Shader> shader;
  (device->*make)(data, size, nullptr, shader.put());
}

// Everything the engine asks of a reflection, by index and by the names it reports.
void readReflection(ID3D11ShaderReflection& reflection, const D3D11_SHADER_DESC& desc) {
  for (UINT i = 0; i < desc.ConstantBuffers; ++i) {
    ID3D11ShaderReflectionConstantBuffer* buffer = reflection.GetConstantBufferByIndex(i);
    D3D11_SHADER_BUFFER_DESC bufferDesc{};
    // Without a description there is no name to look up and no variable count to loop over.
    if (FAILED(buffer->GetDesc(&bufferDesc))) continue;
    D3D11_SHADER_INPUT_BIND_DESC binding{};
    // The name comes from the blob itself, so the lookup runs on input-controlled text. Finding no
    // binding is fine.
    reflection.GetResourceBindingDescByName(bufferDesc.Name, &binding);
    for (UINT v = 0; v < bufferDesc.Variables; ++v) {
      D3D11_SHADER_VARIABLE_DESC variable{};
      // Name is read up to its terminator, so the whole string is touched and not just its
      // pointer.
      if (SUCCEEDED(buffer->GetVariableByIndex(v)->GetDesc(&variable)))
        readSink = readSink + std::strlen(variable.Name) + variable.StartOffset + variable.Size;
    }
  }
  for (UINT i = 0; i < desc.BoundResources; ++i) {
    D3D11_SHADER_INPUT_BIND_DESC binding{};
    reflection.GetResourceBindingDesc(i, &binding);
  }
  for (UINT i = 0; i < desc.InputParameters; ++i) {
    D3D11_SIGNATURE_PARAMETER_DESC parameter{};
    reflection.GetInputParameterDesc(i, &parameter);
  }
  for (UINT i = 0; i < desc.OutputParameters; ++i) {
    D3D11_SIGNATURE_PARAMETER_DESC parameter{};
    reflection.GetOutputParameterDesc(i, &parameter);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The last argument 0 keeps a driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
  // Aborts at start-up, since without a device no input could reach shader creation.
  if (FAILED(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, &level, 1, D3D11_SDK_VERSION, &device,
                               nullptr, nullptr)))
    std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  D3D11Ref<ID3D11ShaderReflection> reflection;
  // Reflection acts as the gate: bytes it refuses never reach the device.
  if (FAILED(D3DReflect(data, size, IID_ID3D11ShaderReflection, reinterpret_cast<void**>(reflection.put()))))
    return 0;
  D3D11_SHADER_DESC desc{};
  if (FAILED(reflection->GetDesc(&desc))) return 0;
  readReflection(*reflection.get(), desc);
  // The stage sits in the upper 16 bits of the version. A vs_5_0 blob has 0x00010050, which gives
  // 1, the vertex type, so the blob goes to the creation call of the stage it claims.
  switch (D3D11_SHVER_GET_TYPE(desc.Version)) {
    case D3D11_SHVER_VERTEX_SHADER: create(&ID3D11Device::CreateVertexShader, data, size); break;
    case D3D11_SHVER_HULL_SHADER: create(&ID3D11Device::CreateHullShader, data, size); break;
    case D3D11_SHVER_DOMAIN_SHADER: create(&ID3D11Device::CreateDomainShader, data, size); break;
    case D3D11_SHVER_GEOMETRY_SHADER: create(&ID3D11Device::CreateGeometryShader, data, size); break;
    case D3D11_SHVER_PIXEL_SHADER: create(&ID3D11Device::CreatePixelShader, data, size); break;
    case D3D11_SHVER_COMPUTE_SHADER: create(&ID3D11Device::CreateComputeShader, data, size); break;
    default: break;
  }
  return 0;
}
