/*
 * Creates a CPU-writable D3D11 constant buffer and fills it by variable name. A fill runs map,
 * then setVariable or setMatrix for the values, then unmap; both setters write through the pointer
 * that map stores and end in the same bounds-checked copy. The variables table is filled from
 * outside, by reflectConstantBuffers.
 */
#include "engine/ConstantBuffer.h"

#include "engine/Adapter.h"
#include "engine/Log.h"

#include <algorithm>
#include <cstring>

ConstantBuffer::ConstantBuffer(Adapter* owner, std::uint32_t sizeInBytes, ShaderStageKind stage,
                               std::uint32_t point)
    : adapter(owner), bindPoint(point), stageMask(stageBit(stage)), size(sizeInBytes) {
  const D3D11_BUFFER_DESC desc = {size, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0};
  const HRESULT hr = adapter->device->CreateBuffer(&desc, nullptr, buffer.put());
  KX_CHECK(SUCCEEDED(hr) && buffer, "constant buffer creation failed");
}

void ConstantBuffer::map() {
  D3D11_MAPPED_SUBRESOURCE subresource = {};
  const HRESULT hr = adapter->immediateContext->Map(buffer.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &subresource);
  KX_CHECK(SUCCEEDED(hr) && subresource.pData, "constant buffer map failed");
  // The pointer doubles as the mapped flag: setVariable checks it, and unmap resets it so that a
  // late write fails the check instead of going through a stale pointer.
  mapped = static_cast<std::uint8_t*>(subresource.pData);
}

void ConstantBuffer::unmap() {
  adapter->immediateContext->Unmap(buffer.get(), 0);
  mapped = nullptr;
}

void ConstantBuffer::setVariable(const char* name, const void* source, std::size_t sourceSize) {
  const auto found = variables.find(std::string_view(name));
  KX_CHECK(found != variables.end(), "constant variable not declared by the buffer");
  ConstantVariable& variable = found->second;
  KX_CHECK(mapped != nullptr, "constant variable written while the buffer is not mapped");
  KX_CHECK(variable.offset >= 0 && variable.size >= 0 &&
               static_cast<std::uint64_t>(variable.offset) + static_cast<std::uint64_t>(variable.size) <= size,
           "constant variable outside its buffer");
  const std::size_t declared = static_cast<std::size_t>(variable.size);
  // A 16-byte variable given 12 bytes gets those 12 and 4 zeros; given 20, it gets the first 16
  // and nothing is logged.
  const std::size_t copied = std::min(declared, sourceSize);
  std::memcpy(mapped + variable.offset, source, copied);
  if (copied < declared) {
    std::memset(mapped + variable.offset + copied, 0, declared - copied);
    if (!variable.sizeMismatchLogged) {
      logLine("Constant %s declares %zu bytes, given %zu; the rest is zero", name, declared, sourceSize);
      variable.sizeMismatchLogged = true;
    }
  }
}

void ConstantBuffer::setMatrix(const char* name, const Matrix4& matrix) {
  // HLSL stores matrices by column unless told otherwise, so the columns have to lie in memory as
  // rows.
  const Matrix4 transposed = matrix.transposed();
  setVariable(name, transposed.m, sizeof transposed.m);
}
