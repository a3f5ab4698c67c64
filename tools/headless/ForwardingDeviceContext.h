/*
 * Lets a test stand between a renderer and its device context. Calls arrive at the wrapper, which
 * holds no state but the pointer to the next context, and go on with the same arguments; the draws
 * first pass through a hook. The override object installs such a wrapper in the adapter and
 * restores the former context when destroyed. The wrapper must therefore outlive the override, and
 * the next context must outlive the wrapper.
 */
#pragma once
// A device context that passes every call on to another one, for tests and benches that watch
// what a renderer asks of the device: a subclass overrides beforeDraw, or the calls it looks at
// and passes those on itself. DeviceContextOverride puts one in the adapter's place.

#include "engine/Adapter.h"
#include "engine/Context.h"
#include "platform/D3D11.h"
#include "platform/D3D11Ref.h"

class ForwardingDeviceContext : public ID3D11DeviceContext {
public:
  // Keeps a plain pointer and takes no reference, so the caller keeps the next context alive.
  explicit ForwardingDeviceContext(ID3D11DeviceContext* next) : next(next) {}
  virtual ~ForwardingDeviceContext() = default;
  // Not copyable, since the adapter refers to one particular wrapper by address.
  ForwardingDeviceContext(const ForwardingDeviceContext&) = delete;
  ForwardingDeviceContext& operator=(const ForwardingDeviceContext&) = delete;

  // Answered by the next context, so an interface obtained this way belongs to that context, and
  // calls made through it bypass the wrapper.
  HRESULT QueryInterface(REFIID iid, void** object) override { return next->QueryInterface(iid, object); }
  // Owned by its maker, not by references.
  ULONG AddRef() override { return 1; }
  // The constant count never reaches 0 and nothing is deleted here, so reference-holding handles
  // can point at a wrapper that lives on the stack or as a member.
  ULONG Release() override { return 1; }
  void GetDevice(ID3D11Device** device) override { next->GetDevice(device); }
  // Private data is read from and written to the next context, so the wrapper has no debug name of
  // its own.
  HRESULT GetPrivateData(REFGUID guid, UINT* size, void* data) override { return next->GetPrivateData(guid, size, data); }
  HRESULT SetPrivateData(REFGUID guid, UINT size, const void* data) override {
    return next->SetPrivateData(guid, size, data);
  }

  // Input assembler bindings. A subclass that wants to know them at a draw has to note them here,
  // as the wrapper keeps none.
  void IASetInputLayout(ID3D11InputLayout* layout) override { next->IASetInputLayout(layout); }
  void IASetVertexBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers, const UINT* strides,
                          const UINT* offsets) override {
    next->IASetVertexBuffers(start, count, buffers, strides, offsets);
  }
  void IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) override {
    next->IASetIndexBuffer(buffer, format, offset);
  }
  void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) override { next->IASetPrimitiveTopology(topology); }

  // Shader stages. A null shader, which turns a stage off, is passed on like any other.
  void VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const* instances, UINT count) override {
    next->VSSetShader(shader, instances, count);
  }
  void HSSetShader(ID3D11HullShader* shader, ID3D11ClassInstance* const* instances, UINT count) override {
    next->HSSetShader(shader, instances, count);
  }
  void DSSetShader(ID3D11DomainShader* shader, ID3D11ClassInstance* const* instances, UINT count) override {
    next->DSSetShader(shader, instances, count);
  }
  void GSSetShader(ID3D11GeometryShader* shader, ID3D11ClassInstance* const* instances, UINT count) override {
    next->GSSetShader(shader, instances, count);
  }
  void PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const* instances, UINT count) override {
    next->PSSetShader(shader, instances, count);
  }

  // Constant buffer bindings, one call per stage. They carry no contents; those go through Map and
  // Unmap.
  void VSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override {
    next->VSSetConstantBuffers(start, count, buffers);
  }
  void HSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override {
    next->HSSetConstantBuffers(start, count, buffers);
  }
  void DSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override {
    next->DSSetConstantBuffers(start, count, buffers);
  }
  void GSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override {
    next->GSSetConstantBuffers(start, count, buffers);
  }
  void PSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override {
    next->PSSetConstantBuffers(start, count, buffers);
  }

  // Shader resource bindings. Null views inside the array, which unbind their slots, reach the
  // next context unchanged.
  void VSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override {
    next->VSSetShaderResources(start, count, views);
  }
  void HSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override {
    next->HSSetShaderResources(start, count, views);
  }
  void DSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override {
    next->DSSetShaderResources(start, count, views);
  }
  void GSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override {
    next->GSSetShaderResources(start, count, views);
  }
  void PSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override {
    next->PSSetShaderResources(start, count, views);
  }

  // Sampler bindings, by stage and first slot as above.
  void VSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override {
    next->VSSetSamplers(start, count, samplers);
  }
  void HSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override {
    next->HSSetSamplers(start, count, samplers);
  }
  void DSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override {
    next->DSSetSamplers(start, count, samplers);
  }
  void GSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override {
    next->GSSetSamplers(start, count, samplers);
  }
  void PSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override {
    next->PSSetSamplers(start, count, samplers);
  }

  // Rasterizer and output merger state.
  void RSSetState(ID3D11RasterizerState* state) override { next->RSSetState(state); }
  void RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports) override { next->RSSetViewports(count, viewports); }
  void OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* targets, ID3D11DepthStencilView* depth) override {
    next->OMSetRenderTargets(count, targets, depth);
  }
  // An array parameter is a pointer in C++, so a null factor, which Direct3D takes as all ones,
  // stays null.
  void OMSetBlendState(ID3D11BlendState* state, const FLOAT factor[4], UINT mask) override {
    next->OMSetBlendState(state, factor, mask);
  }
  void OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT reference) override {
    next->OMSetDepthStencilState(state, reference);
  }
  // Clears do not run beforeDraw; a subclass that watches them overrides these two.
  void ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT color[4]) override {
    next->ClearRenderTargetView(view, color);
  }
  void ClearDepthStencilView(ID3D11DepthStencilView* view, UINT flags, FLOAT depth, UINT8 stencil) override {
    next->ClearDepthStencilView(view, flags, depth, stencil);
  }

  // The hook runs once the state for this draw has been set and before the next context sees the
  // draw. A subclass that overrides a draw itself gets the hook only if it calls this version.
  void Draw(UINT count, UINT start) override {
    beforeDraw();
    next->Draw(count, start);
  }
  void DrawIndexed(UINT count, UINT start, INT base) override {
    beforeDraw();
    next->DrawIndexed(count, start, base);
  }
  void DrawInstanced(UINT count, UINT instances, UINT start, UINT startInstance) override {
    beforeDraw();
    next->DrawInstanced(count, instances, start, startInstance);
  }
  void DrawIndexedInstanced(UINT count, UINT instances, UINT start, INT base, UINT startInstance) override {
    beforeDraw();
    next->DrawIndexedInstanced(count, instances, start, base, startInstance);
  }

  // The mapped pointer comes straight from the next context, so the caller's writes are not seen
  // here. A subclass that wants the data keeps the pointer and reads it in Unmap.
  HRESULT Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP type, UINT flags,
              D3D11_MAPPED_SUBRESOURCE* mapped) override {
    return next->Map(resource, subresource, type, flags, mapped);
  }
  // The mapped memory is valid only until this call is passed on, so a subclass must copy from it
  // first.
  void Unmap(ID3D11Resource* resource, UINT subresource) override { next->Unmap(resource, subresource); }
  // Copies, ClearState and Flush are no draws and run no hook.
  void CopyResource(ID3D11Resource* destination, ID3D11Resource* source) override {
    next->CopyResource(destination, source);
  }
  void ClearState() override { next->ClearState(); }
  void Flush() override { next->Flush(); }

protected:
  // Called before each of the four kinds of draw is passed on.
  virtual void beforeDraw() {}

  // Subclasses forward through this pointer. Draws issued from beforeDraw should use it too: sent
  // to the wrapper, they would call the hook again.
  ID3D11DeviceContext* next;
};

// Makes a device context both the adapter's immediate one (constant buffers map through it) and
// its Context's while it lives.
class DeviceContextOverride {
public:
  // The former context is saved before it is replaced. Only the adapter's immediate context is
  // remembered, so the Context is expected to have used the same one.
  DeviceContextOverride(Adapter& adapter, ID3D11DeviceContext& replacement)
      : adapter(adapter), original(adapter.immediateContext) {
    adapter.immediateContext = &replacement;
    adapter.context->deviceContext = &replacement;
  }
  // Puts the saved context back in both places. Nested overrides must end in reverse order, or the
  // outer one's wrapper would be put back after its own override has ended.
  ~DeviceContextOverride() {
    adapter.immediateContext = original;
    adapter.context->deviceContext = original;
  }
  // A copy would restore the context a second time.
  DeviceContextOverride(const DeviceContextOverride&) = delete;
  DeviceContextOverride& operator=(const DeviceContextOverride&) = delete;

private:
  // Must outlive the override, whose destructor writes to it.
  Adapter& adapter;
  // What the destructor restores; for a nested override this is the outer wrapper.
  D3D11Ref<ID3D11DeviceContext> original;
};
