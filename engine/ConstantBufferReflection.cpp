/*
 * Reads a compiled stage's reflection data and fills an array of slots, indexed by bind point,
 * with named constant buffers. Running it for several stages over the same array makes the stages
 * that use one bind point share one buffer.
 */
#include "engine/ConstantBufferReflection.h"

#include "engine/ConstantBuffer.h"
#include "engine/Log.h"
#include "platform/D3D11Ref.h"
#include "platform/D3DCompiler.h"

void reflectConstantBuffers(Adapter* adapter, const ShaderBlob& blob,
                            std::unique_ptr<ConstantBuffer> (&slots)[kMaxConstantBuffers]) {
  D3D11Ref<ID3D11ShaderReflection> reflection;
  HRESULT hr = D3DReflect(blob.bytes.data(), blob.bytes.size(), IID_ID3D11ShaderReflection,
                          reinterpret_cast<void**>(reflection.put()));
  KX_CHECK(SUCCEEDED(hr) && reflection, "shader reflection failed");
  D3D11_SHADER_DESC shaderDesc = {};
  KX_CHECK(SUCCEEDED(reflection->GetDesc(&shaderDesc)), "shader description failed");
  KX_CHECK(shaderDesc.ConstantBuffers <= kMaxConstantBuffers, "more than eight constant buffers");
  for (UINT i = 0; i < shaderDesc.ConstantBuffers; ++i) {
    ID3D11ShaderReflectionConstantBuffer* reflected = reflection->GetConstantBufferByIndex(i);
    D3D11_SHADER_BUFFER_DESC bufferDesc = {};
    KX_CHECK(SUCCEEDED(reflected->GetDesc(&bufferDesc)), "constant buffer description failed");
    D3D11_SHADER_INPUT_BIND_DESC binding = {};
    // The loop index is only the order within the blob, so the register number has to be looked up
    // by name. The first buffer of a blob may sit at bind point 3 and then goes into slots[3].
    hr = reflection->GetResourceBindingDescByName(bufferDesc.Name, &binding);
    KX_CHECK(SUCCEEDED(hr), "constant buffer binding not found");
    KX_CHECK(binding.BindPoint < kMaxConstantBuffers, "constant buffer bind point above 7");
    std::unique_ptr<ConstantBuffer>& slot = slots[binding.BindPoint];
    // Size and variables come from the stage that filled the slot first, so stages sharing a bind
    // point must declare the same layout.
    if (slot) {
      slot->stageMask |= stageBit(blob.stage);
      continue;
    }
    slot = std::make_unique<ConstantBuffer>(adapter, bufferDesc.Size, blob.stage, binding.BindPoint);
    for (UINT j = 0; j < bufferDesc.Variables; ++j) {
      D3D11_SHADER_VARIABLE_DESC variableDesc = {};
      KX_CHECK(SUCCEEDED(reflected->GetVariableByIndex(j)->GetDesc(&variableDesc)), "constant variable description failed");
      // The map key is a copy of the name, which belongs to the reflection object released on
      // return.
      slot->variables[variableDesc.Name] = {static_cast<std::int32_t>(variableDesc.StartOffset),
                                            static_cast<std::int32_t>(variableDesc.Size)};
    }
  }
}
