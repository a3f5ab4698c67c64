/*
 * Creates buffers from a Direct3D description and moves their bytes between CPU memory and GL
 * storage. A staging buffer lives wholly in cpu_ and has no GL name; the others own a GL buffer
 * object, and a dynamic one also has a cpu_ block of the same size. Mapping hands out cpu_, and
 * unmapping a dynamic buffer uploads all of it, so the two calls come in pairs. Copies choose
 * their route by which of the two sides is staging.
 */
#include "platform/D3D11Buffer.h"

#include "platform/GlLog.h"

#include <cstring>
#include <new>

HRESULT D3D11Buffer::create(const std::shared_ptr<GlDevice>& gl, const D3D11_BUFFER_DESC* desc,
                            const D3D11_SUBRESOURCE_DATA* initialData, ID3D11Buffer** buffer) {
  if (buffer) *buffer = nullptr;
  if (!desc) return E_INVALIDARG;
  const D3D11_BUFFER_DESC& d = *desc;
  const char* problem = nullptr;
  // The first test that matches names the problem. A constant buffer of 20 bytes, for instance,
  // fails because 20 % 16 is 4.
  if (d.ByteWidth == 0)
    problem = "ByteWidth is 0";
  else if (d.Usage > D3D11_USAGE_STAGING)
    problem = "unknown usage";
  else if (d.Usage == D3D11_USAGE_IMMUTABLE && !(initialData && initialData->pSysMem))
    problem = "an immutable buffer needs initial data";
  else if (d.Usage == D3D11_USAGE_DYNAMIC && d.CPUAccessFlags != D3D11_CPU_ACCESS_WRITE)
    problem = "a dynamic buffer needs CPU write access (only)";
  else if (d.Usage == D3D11_USAGE_STAGING && (d.BindFlags != 0 || d.CPUAccessFlags == 0))
    problem = "a staging buffer has no bind flags and needs CPU access";
  else if ((d.Usage == D3D11_USAGE_DEFAULT || d.Usage == D3D11_USAGE_IMMUTABLE) && d.CPUAccessFlags != 0)
    problem = "default and immutable buffers have no CPU access";
  else if ((d.BindFlags & D3D11_BIND_CONSTANT_BUFFER) && (d.ByteWidth % 16 != 0 || d.ByteWidth > 65536))
    problem = "a constant buffer's ByteWidth is a multiple of 16 up to 65536";
  else if (initialData && !initialData->pSysMem)
    problem = "initial data without memory";
  if (problem) {
    glLayerLog("CreateBuffer: %s", problem);
    return E_INVALIDARG;
  }

  gl->makeCurrent();
  auto* object = new D3D11Buffer(gl, d);
  const void* data = initialData ? initialData->pSysMem : nullptr;
  HRESULT hr = S_OK;
  try {
    if (d.Usage == D3D11_USAGE_STAGING) {
      object->cpu_.assign(d.ByteWidth, 0);
      if (data) std::memcpy(object->cpu_.data(), data, d.ByteWidth);
    } else {
      const GlCreationCheck check("CreateBuffer");
      glCreateBuffers(1, &object->name_);
      // Storage made with no flags refuses glNamedBufferSubData; the dynamic bit is what lets
      // unmap and copyFrom upload into default and dynamic buffers.
      const GLbitfield flags = d.Usage == D3D11_USAGE_IMMUTABLE ? 0 : GL_DYNAMIC_STORAGE_BIT;
      glNamedBufferStorage(object->name_, d.ByteWidth, data, flags);
      hr = check.result();
      if (SUCCEEDED(hr) && d.Usage == D3D11_USAGE_DYNAMIC) object->cpu_.assign(d.ByteWidth, 0);
    }
  } catch (const std::bad_alloc&) {
    glLayerLog("CreateBuffer: out of memory for a copy of %u bytes", d.ByteWidth);
    hr = E_OUTOFMEMORY;
  }
  // Dropping the object through Release runs the destructor, which deletes a GL name that was made
  // before the failure.
  if (FAILED(hr)) {
    object->Release();
    return hr;
  }
  return d3d11Hand(object, buffer);
}

D3D11Buffer::~D3D11Buffer() {
  // Staging buffers keep name 0 and need no GL context to die.
  if (name_) {
    gl_->makeCurrent();
    glDeleteBuffers(1, &name_);
  }
}

HRESULT D3D11Buffer::map(D3D11_MAP type, D3D11_MAPPED_SUBRESOURCE* mapped) {
  bool allowed = false;
  // cpu_ keeps what earlier maps wrote, so a no-overwrite map that changes a few bytes uploads
  // those earlier bytes again along with them.
  if (desc_.Usage == D3D11_USAGE_DYNAMIC)
    allowed = type == D3D11_MAP_WRITE_DISCARD ||
              (type == D3D11_MAP_WRITE_NO_OVERWRITE && !(desc_.BindFlags & D3D11_BIND_CONSTANT_BUFFER));
  else if (desc_.Usage == D3D11_USAGE_STAGING)
    allowed = (type == D3D11_MAP_READ && (desc_.CPUAccessFlags & D3D11_CPU_ACCESS_READ)) ||
              (type == D3D11_MAP_WRITE && (desc_.CPUAccessFlags & D3D11_CPU_ACCESS_WRITE)) ||
              (type == D3D11_MAP_READ_WRITE && desc_.CPUAccessFlags == (D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE));
  if (!allowed || mapped_ || !mapped) {
    glLayerLog("Map: map type %u is not allowed on this buffer (usage %u, CPU access 0x%x)%s", type, desc_.Usage,
               desc_.CPUAccessFlags, mapped_ ? ", already mapped" : "");
    return E_INVALIDARG;
  }
  mapped_ = true;
  // For a staging buffer cpu_ is the contents, so unmap has nothing to send.
  uploadOnUnmap_ = desc_.Usage == D3D11_USAGE_DYNAMIC;
  mapped->pData = cpu_.data();
  mapped->RowPitch = desc_.ByteWidth;
  mapped->DepthPitch = desc_.ByteWidth;
  return S_OK;
}

void D3D11Buffer::unmap() {
  if (!mapped_) return;
  mapped_ = false;
  if (uploadOnUnmap_) {
    gl_->makeCurrent();
    // Fresh storage for the new contents: draws still reading the old ones are not waited for.
    glInvalidateBufferData(name_);
    glNamedBufferSubData(name_, 0, desc_.ByteWidth, cpu_.data());
  }
}

void D3D11Buffer::copyFrom(const D3D11Buffer& source) {
  gl_->makeCurrent();
  // The destination's size is used for both sides, so the caller must have checked that they are
  // equal, as CopyResource does.
  const GLsizeiptr size = desc_.ByteWidth;
  if (staging() && source.staging())
    std::memcpy(cpu_.data(), source.cpu_.data(), cpu_.size());
  else if (staging())
    glGetNamedBufferSubData(source.name_, 0, size, cpu_.data());
  else if (source.staging())
    glNamedBufferSubData(name_, 0, size, source.cpu_.data());
  else
    glCopyNamedBufferSubData(source.name_, name_, 0, 0, size);
}
