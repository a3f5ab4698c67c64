// D3DReflect: Direct3D's reflection interfaces over the description of a stage blob.

#include "platform/D3DCompiler.h"
#include "platform/GlLog.h"
#include "platform/ShaderReflection.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

// Far more distinct blobs than a program has; past them the kept descriptions are let go.
constexpr std::size_t kKeptReflections = 512;

// The description of a blob depends on its bytes alone: each distinct well-formed blob is read
// once.
std::optional<ShaderReflectionData> reflectOnce(LPCVOID code, SIZE_T size, std::string& why) {
  // Handled before the view is built, since a view over null with a nonzero size could not be read
  // as a key.
  if (code == nullptr) return reflectShaderBytecode(code, size, &why);
  static std::mutex mutex;
  // std::less<> allows a lookup by string_view, so a hit does not copy the blob's bytes.
  static std::map<std::string, ShaderReflectionData, std::less<>> reflected;
  const std::string_view bytes(static_cast<const char*>(code), size);
  // Held while the blob is read, so two threads with the same new blob do not both do the work.
  const std::lock_guard lock(mutex);
  if (const auto found = reflected.find(bytes); found != reflected.end()) return found->second;
  std::optional<ShaderReflectionData> data = reflectShaderBytecode(code, size, &why);
  // Failures are not stored: a bad blob is read again on each call, which also fills why each
  // time.
  if (!data) return data;
  if (reflected.size() >= kKeptReflections) reflected.clear();
  // The key owns a copy of the bytes, so the caller may release the blob afterwards.
  reflected.emplace(std::string(bytes), *data);
  return data;
}

class Reflection;
// Declared ahead because the two classes need each other: ConstantBuffer holds Variable objects by
// value, so Variable must be complete first and can only point back.
class ConstantBuffer;

// A view that owns nothing. It points into the ShaderReflectionData of its Reflection and lives
// exactly as long as its ConstantBuffer.
class Variable final : public ID3D11ShaderReflectionVariable {
public:
  Variable(const ReflectedVariable* variable, ConstantBuffer* buffer) : variable_(variable), buffer_(buffer) {}
  HRESULT GetDesc(D3D11_SHADER_VARIABLE_DESC* desc) override;
  ID3D11ShaderReflectionConstantBuffer* GetBuffer() override;

private:
  const ReflectedVariable* variable_;  // null: the object standing for a missing variable
  // Never null, even for the missing variable, so GetBuffer can be called on any Variable.
  ConstantBuffer* buffer_;
};

class ConstantBuffer final : public ID3D11ShaderReflectionConstantBuffer {
public:
  // With a null buffer the variable list stays empty, and each lookup then ends at missing_. That
  // one object serves both an unknown buffer and the unknown variables of a real one.
  explicit ConstantBuffer(const ReflectedBuffer* buffer) : buffer_(buffer), missing_(nullptr, this) {
    if (buffer_ == nullptr) return;
    // Callers receive addresses of these elements. The vector is filled here and never changed
    // again, so the addresses hold for the life of the buffer.
    variables_.reserve(buffer_->variables.size());
    for (const ReflectedVariable& variable : buffer_->variables) variables_.emplace_back(&variable, this);
  }
  // Each Variable stores the address of this object; in a copy they would still point at the
  // source.
  ConstantBuffer(const ConstantBuffer&) = delete;
  ConstantBuffer& operator=(const ConstantBuffer&) = delete;

  // The name handed out is not copied: it stays valid only while the reflection object lives.
  HRESULT GetDesc(D3D11_SHADER_BUFFER_DESC* desc) override {
    if (buffer_ == nullptr || desc == nullptr) return E_FAIL;
    *desc = {buffer_->name.c_str(), D3D_CT_CBUFFER, static_cast<UINT>(buffer_->variables.size()), buffer_->size, 0};
    return S_OK;
  }
  ID3D11ShaderReflectionVariable* GetVariableByIndex(UINT index) override {
    return index < variables_.size() ? &variables_[index] : &missing_;
  }
  ID3D11ShaderReflectionVariable* GetVariableByName(LPCSTR name) override {
    // The null test on name has to come first, because comparing a std::string with a null pointer
    // is undefined.
    if (buffer_ == nullptr || name == nullptr) return &missing_;
    for (size_t i = 0; i < variables_.size(); ++i)
      if (buffer_->variables[i].name == name) return &variables_[i];
    return &missing_;
  }

private:
  const ReflectedBuffer* buffer_;  // null: the object standing for a missing buffer
  std::vector<Variable> variables_;
  Variable missing_;
};

HRESULT Variable::GetDesc(D3D11_SHADER_VARIABLE_DESC* desc) {
  if (variable_ == nullptr || desc == nullptr) return E_FAIL;
  *desc = {variable_->name.c_str(), variable_->offset, variable_->size, 0, nullptr};
  return S_OK;
}

// Stands after ConstantBuffer because turning the pointer into its interface base needs the
// complete class.
ID3D11ShaderReflectionConstantBuffer* Variable::GetBuffer() { return buffer_; }

// Packs the fields as the D3D11_SHVER_GET macros' bit positions expect. A hull shader gives 3 <<
// 16 | 5 << 4 = 0x30050, read back as type 3, major 5, minor 0. Only the stage is known here, so a
// vs_4_0 blob also reports 5.0.
constexpr UINT versionOf(shader_bytecode::Stage stage) {
  using shader_bytecode::Stage;
  D3D_SHADER_VERSION_TYPE type = D3D11_SHVER_VERTEX_SHADER;
  switch (stage) {
    case Stage::Vertex: type = D3D11_SHVER_VERTEX_SHADER; break;
    case Stage::Hull: type = D3D11_SHVER_HULL_SHADER; break;
    case Stage::Domain: type = D3D11_SHVER_DOMAIN_SHADER; break;
    case Stage::Geometry: type = D3D11_SHVER_GEOMETRY_SHADER; break;
    case Stage::Pixel: type = D3D11_SHVER_PIXEL_SHADER; break;
    case Stage::Compute: type = D3D11_SHVER_COMPUTE_SHADER; break;
  }
  return static_cast<UINT>(type) << 16 | 5u << 4;
}

// Serves the input and output signatures alike. The semantic name points into the vector's
// element, so the vector must outlive the caller's use of desc.
HRESULT describeParameter(const std::vector<ReflectedParameter>& parameters, UINT index,
                          D3D11_SIGNATURE_PARAMETER_DESC* desc) {
  if (desc == nullptr || index >= parameters.size()) return E_INVALIDARG;
  const ReflectedParameter& p = parameters[index];
  *desc = {p.semanticName.c_str(), p.semanticIndex, p.reg, p.systemValue, p.componentType, p.mask, p.mask, 0};
  return S_OK;
}

void describeBinding(const ReflectedBinding& b, D3D11_SHADER_INPUT_BIND_DESC* desc) {
  *desc = {b.name.c_str(), b.type, b.bindPoint, b.bindCount, 0};
}

// Owns the description and every object handed out over it. Buffers, variables and names have no
// reference count of their own and die with the last reference to this object.
class Reflection final : public RefCounted<ID3D11ShaderReflection> {
public:
  // data_ is declared first, so it already holds the moved data when the buffers take addresses
  // inside it. It must not be changed afterwards, or those addresses would dangle.
  explicit Reflection(ShaderReflectionData data) : data_(std::move(data)), missing_(nullptr) {
    buffers_.reserve(data_.buffers.size());
    for (const ReflectedBuffer& buffer : data_.buffers) buffers_.push_back(std::make_unique<ConstantBuffer>(&buffer));
  }

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ID3D11ShaderReflection) {
      AddRef();
      *object = static_cast<ID3D11ShaderReflection*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }

  HRESULT GetDesc(D3D11_SHADER_DESC* desc) override {
    if (desc == nullptr) return E_INVALIDARG;
    *desc = {versionOf(data_.stage), "Halvane HLSL compiler", 0, static_cast<UINT>(data_.buffers.size()),
             static_cast<UINT>(data_.bindings.size()), static_cast<UINT>(data_.inputs.size()),
             static_cast<UINT>(data_.outputs.size())};
    return S_OK;
  }
  ID3D11ShaderReflectionConstantBuffer* GetConstantBufferByIndex(UINT index) override {
    return index < buffers_.size() ? buffers_[index].get() : &missing_;
  }
  ID3D11ShaderReflectionConstantBuffer* GetConstantBufferByName(LPCSTR name) override {
    if (name == nullptr) return &missing_;
    // buffers_ was filled in the order of data_.buffers, so one index serves both.
    for (size_t i = 0; i < buffers_.size(); ++i)
      if (data_.buffers[i].name == name) return buffers_[i].get();
    return &missing_;
  }
  HRESULT GetResourceBindingDesc(UINT index, D3D11_SHADER_INPUT_BIND_DESC* desc) override {
    if (desc == nullptr || index >= data_.bindings.size()) return E_INVALIDARG;
    describeBinding(data_.bindings[index], desc);
    return S_OK;
  }
  HRESULT GetResourceBindingDescByName(LPCSTR name, D3D11_SHADER_INPUT_BIND_DESC* desc) override {
    if (desc == nullptr || name == nullptr) return E_INVALIDARG;
    for (const ReflectedBinding& binding : data_.bindings) {
      if (binding.name == name) {
        describeBinding(binding, desc);
        return S_OK;
      }
    }
    return E_INVALIDARG;
  }
  HRESULT GetInputParameterDesc(UINT index, D3D11_SIGNATURE_PARAMETER_DESC* desc) override {
    return describeParameter(data_.inputs, index, desc);
  }
  HRESULT GetOutputParameterDesc(UINT index, D3D11_SIGNATURE_PARAMETER_DESC* desc) override {
    return describeParameter(data_.outputs, index, desc);
  }

private:
  ShaderReflectionData data_;
  // ConstantBuffer can be neither copied nor moved, so a vector holds it through a pointer.
  std::vector<std::unique_ptr<ConstantBuffer>> buffers_;  // stable addresses for callers
  ConstantBuffer missing_;
};

}  // namespace

HRESULT D3DReflect(LPCVOID srcData, SIZE_T srcDataSize, REFIID riid, void** reflector) {
  if (reflector == nullptr) return E_INVALIDARG;
  *reflector = nullptr;
  // Stricter than QueryInterface, which also accepts IID_IUnknown.
  if (!(riid == IID_ID3D11ShaderReflection)) return E_NOINTERFACE;
  std::string why;
  // This is a private copy of the stored description, so moving it into the object leaves the
  // stored one intact.
  std::optional<ShaderReflectionData> data = reflectOnce(srcData, srcDataSize, why);
  if (!data) {
    glLayerLog("D3DReflect: not shader bytecode: %s", why.c_str());
    return E_INVALIDARG;
  }
  // Covers the object and the buffers its constructor allocates; on failure *reflector is still
  // null.
  try {
    *reflector = static_cast<ID3D11ShaderReflection*>(new Reflection(std::move(*data)));
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}
