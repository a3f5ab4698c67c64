#pragma once
// A dynamic constant buffer whose variables are written by name between map and unmap. The
// names, offsets and sizes come from the shader's reflection; matrices are written transposed.

#include "engine/Matrix4.h"
#include "engine/ShaderBlob.h"
#include "platform/D3D11.h"
#include "platform/D3D11Ref.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

class Adapter;

struct ConstantVariable {
  std::int32_t offset = 0;
  std::int32_t size = 0;
  bool sizeMismatchLogged = false;
};

class ConstantBuffer {
public:
  ConstantBuffer(Adapter* adapter, std::uint32_t sizeInBytes, ShaderStageKind stage, std::uint32_t bindPoint);
  ConstantBuffer(const ConstantBuffer&) = delete;
  ConstantBuffer& operator=(const ConstantBuffer&) = delete;

  // Maps with discard: every variable the shaders read must be written before unmap.
  void map();
  void unmap();

  // Copies the variable's declared size from source; a declaration larger than sourceSize gets
  // the source bytes and zeros after them (logged once per variable). A name the buffer does
  // not declare is a programming error.
  void setVariable(const char* name, const void* source, std::size_t sourceSize);

  template <class T>
  void setVariable(const char* name, const T& value) {
    setVariable(name, &value, sizeof value);
  }

  // Writes the transposed matrix (its columns as rows).
  void setMatrix(const char* name, const Matrix4& matrix);

  D3D11Ref<ID3D11Buffer> buffer;
  Adapter* adapter = nullptr;
  std::uint32_t bindPoint = 0;
  std::uint32_t stageMask = 0;
  std::uint32_t size = 0;
  std::uint8_t* mapped = nullptr;
  // Looked up by any string type without making a std::string.
  std::map<std::string, ConstantVariable, std::less<>> variables;
};
