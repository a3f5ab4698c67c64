/*
 * Implements the Direct3D 11 device context on top of OpenGL. The setters of the five graphics
 * stages funnel into one record per stage, while input assembler, rasteriser and output merger
 * state sits directly in the class. Dirty flags, and copies of the values last applied, separate
 * what the application asked for from what the GL already has. Code that touches the same GL state
 * elsewhere has to be followed by invalidateState, or a later draw would trust copies that no
 * longer match.
 */
#pragma once
// The immediate context. Set calls only record what is bound (keeping a reference, as Direct3D
// does); a draw hands the GL what changed since the previous draw.

#include "platform/D3D11.h"
#include "platform/D3D11PrivateData.h"
#include "platform/D3D11Ref.h"
#include "platform/GlDevice.h"

#include <array>
#include <memory>
#include <set>
#include <string>

class D3D11RasterizerState;
class D3D11BlendState;
class D3D11DepthStencilState;
struct GlShaderProgram;
struct GlTargetExtent;

class D3D11DeviceContext final : public ID3D11DeviceContext {
public:
  // The context lives inside its device and shares its reference count.
  D3D11DeviceContext(ID3D11Device& owner, std::shared_ptr<GlDevice> gl);
  ~D3D11DeviceContext() override;
  D3D11DeviceContext(const D3D11DeviceContext&) = delete;
  D3D11DeviceContext& operator=(const D3D11DeviceContext&) = delete;

  HRESULT QueryInterface(REFIID riid, void** object) override;
  // The count belongs to the device: a caller holding only the context keeps the device alive too,
  // and a Release here can be the one that ends both. The value returned is the device's count.
  ULONG AddRef() override { return owner_.AddRef(); }
  ULONG Release() override { return owner_.Release(); }
  void GetDevice(ID3D11Device** device) override;
  HRESULT GetPrivateData(REFGUID guid, UINT* dataSize, void* data) override {
    return privateData_.get(guid, dataSize, data);
  }
  // Reports success whatever the store does with the data; only GetPrivateData passes a result
  // back from it.
  HRESULT SetPrivateData(REFGUID guid, UINT dataSize, const void* data) override {
    privateData_.set(guid, dataSize, data);
    return S_OK;
  }

  void IASetInputLayout(ID3D11InputLayout* layout) override;
  void IASetVertexBuffers(UINT startSlot, UINT numBuffers, ID3D11Buffer* const* buffers, const UINT* strides,
                          const UINT* offsets) override;
  void IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) override;
  void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) override;

  void VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const*, UINT) override;
  void HSSetShader(ID3D11HullShader* shader, ID3D11ClassInstance* const*, UINT) override;
  void DSSetShader(ID3D11DomainShader* shader, ID3D11ClassInstance* const*, UINT) override;
  void GSSetShader(ID3D11GeometryShader* shader, ID3D11ClassInstance* const*, UINT) override;
  void PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const*, UINT) override;

  // The per-stage setters differ only in the GlStage they pass. Start and count go through
  // unchanged, so any handling of the slot range belongs in the shared private method.
  void VSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override { setConstantBuffers(GlStage::Vertex, start, count, buffers); }
  void HSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override { setConstantBuffers(GlStage::Hull, start, count, buffers); }
  void DSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override { setConstantBuffers(GlStage::Domain, start, count, buffers); }
  void GSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override { setConstantBuffers(GlStage::Geometry, start, count, buffers); }
  void PSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override { setConstantBuffers(GlStage::Pixel, start, count, buffers); }

  void VSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override { setViews(GlStage::Vertex, start, count, views); }
  void HSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override { setViews(GlStage::Hull, start, count, views); }
  void DSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override { setViews(GlStage::Domain, start, count, views); }
  void GSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override { setViews(GlStage::Geometry, start, count, views); }
  void PSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override { setViews(GlStage::Pixel, start, count, views); }

  void VSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override { setSamplers(GlStage::Vertex, start, count, samplers); }
  void HSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override { setSamplers(GlStage::Hull, start, count, samplers); }
  void DSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override { setSamplers(GlStage::Domain, start, count, samplers); }
  void GSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override { setSamplers(GlStage::Geometry, start, count, samplers); }
  void PSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override { setSamplers(GlStage::Pixel, start, count, samplers); }

  void RSSetState(ID3D11RasterizerState* state) override;
  void RSSetViewports(UINT numViewports, const D3D11_VIEWPORT* viewports) override;
  // In Direct3D this call replaces the whole set: binding one target after three also unbinds
  // slots 1 and 2, and a null entry leaves a gap.
  void OMSetRenderTargets(UINT numViews, ID3D11RenderTargetView* const* renderTargets,
                          ID3D11DepthStencilView* depthStencil) override;
  void OMSetBlendState(ID3D11BlendState* state, const FLOAT blendFactor[4], UINT sampleMask) override;
  void OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT stencilRef) override;

  void ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT colorRGBA[4]) override;
  void ClearDepthStencilView(ID3D11DepthStencilView* view, UINT clearFlags, FLOAT depth, UINT8 stencil) override;

  void Draw(UINT vertexCount, UINT startVertexLocation) override;
  void DrawIndexed(UINT indexCount, UINT startIndexLocation, INT baseVertexLocation) override;
  void DrawInstanced(UINT vertexCountPerInstance, UINT instanceCount, UINT startVertexLocation,
                     UINT startInstanceLocation) override;
  void DrawIndexedInstanced(UINT indexCountPerInstance, UINT instanceCount, UINT startIndexLocation,
                            INT baseVertexLocation, UINT startInstanceLocation) override;

  HRESULT Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP mapType, UINT mapFlags,
              D3D11_MAPPED_SUBRESOURCE* mapped) override;
  void Unmap(ID3D11Resource* resource, UINT subresource) override;
  void CopyResource(ID3D11Resource* destination, ID3D11Resource* source) override;

  void ClearState() override;
  void Flush() override;

  // Another user of the GL (a present blit) changed state the context tracks.
  void invalidateState();

private:
  // Sizes the four vertex buffer arrays alike, since one slot number indexes them all.
  static constexpr UINT kVertexSlots = 16;
  static constexpr UINT kNoState = 0;

  // What one shader stage has bound, along with what the GL has yet to be told about it.
  struct Stage {
    // Held through the common base interface, so that one Stage type serves vertex, hull, domain,
    // geometry and pixel shaders.
    D3D11Ref<ID3D11DeviceChild> shader;
    // Not owned, and null while there is no program; setShader receives it together with the
    // shader object.
    const GlShaderProgram* program = nullptr;
    std::array<D3D11Ref<ID3D11Buffer>, kGlConstantBufferSlots> constantBuffers;
    std::array<D3D11Ref<ID3D11ShaderResourceView>, kGlShaderResourceSlots> views;
    std::array<D3D11Ref<ID3D11SamplerState>, kGlSamplerSlots> samplers;
    // Changes to slots 0 and 3 give 1 + 8 = 9. The mask has 32 bits, so kGlConstantBufferSlots
    // must not exceed 32. It starts at zero because no buffer is bound yet.
    UINT dirtyConstantBuffers = 0;  // bit per slot
    bool programDirty = true;
    // One flag for the whole stage, unlike the constant buffer mask: which view or sampler slot
    // changed is not recorded.
    bool texturesDirty = true;
  };

  // The enum value is the array index and is not checked, so every GlStage passed here must be
  // below kGlGraphicsStages.
  Stage& stage(GlStage kind) { return stages_[static_cast<UINT>(kind)]; }
  void setShader(GlStage kind, ID3D11DeviceChild* shader, const GlShaderProgram* program);
  void setConstantBuffers(GlStage kind, UINT start, UINT count, ID3D11Buffer* const* buffers);
  void setViews(GlStage kind, UINT start, UINT count, ID3D11ShaderResourceView* const* views);
  void setSamplers(GlStage kind, UINT start, UINT count, ID3D11SamplerState* const* samplers);
  // A refusal can be logged and returned in one statement, as refuse yields false. The public draw
  // calls return void, so they have no way to report one to the application.
  bool prepareDraw(bool indexed);
  // Logs the reason the first time it is given; false.
  bool refuse(const std::string& why);
  void bindTextures(UINT index);
  void bindFramebuffer();
  // The framebuffer of the bound targets, bound first if they changed.
  GLuint boundFramebuffer();
  // Every bound colour and depth target is of that size.
  bool boundTargetsAre(const GlTargetExtent& extent) const;
  void applyFixedFunction();

  // A plain reference, because the context is part of the device: a counted one would make the
  // device hold itself and never reach zero.
  ID3D11Device& owner_;
  D3D11PrivateData privateData_;
  std::shared_ptr<GlDevice> gl_;
  // Direct3D takes a null rasterizer, blend or depth-stencil state to mean the default one; these
  // are the objects that stand for it.
  D3D11Ref<ID3D11RasterizerState> defaultRasterizer_;
  D3D11Ref<ID3D11BlendState> defaultBlend_;
  D3D11Ref<ID3D11DepthStencilState> defaultDepthStencil_;

  // Input assembler
  D3D11Ref<ID3D11InputLayout> layout_;
  GLuint boundVertexArray_ = 0;
  // Entry i of this array and the next three describes the same slot. Names, byte offsets and
  // strides are kept apart, in the element types that glBindVertexBuffers reads as arrays.
  std::array<D3D11Ref<ID3D11Buffer>, kVertexSlots> vertexBuffers_;
  std::array<GLuint, kVertexSlots> vertexBufferNames_{};
  std::array<GLintptr, kVertexSlots> vertexOffsets_{};
  std::array<GLsizei, kVertexSlots> vertexStrides_{};
  D3D11Ref<ID3D11Buffer> indexBuffer_;
  // Type and size must change together: 2 bytes for GL_UNSIGNED_SHORT, 4 for GL_UNSIGNED_INT.
  // Direct3D counts the start location in indices but the GL wants bytes, so with 2-byte indices
  // and a buffer offset of 64, start index 10 lies at 64 + 10 * 2 = 84.
  GLenum indexType_ = GL_UNSIGNED_SHORT;
  UINT indexSize_ = 2;
  UINT indexOffset_ = 0;
  D3D11_PRIMITIVE_TOPOLOGY topology_ = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
  // These start true so that nothing is assumed about the GL before the first draw.
  bool vertexArrayDirty_ = true;
  bool vertexBuffersDirty_ = true;
  bool indexBufferDirty_ = true;

  std::array<Stage, kGlGraphicsStages> stages_;

  // Rasteriser and output merger
  D3D11Ref<ID3D11RasterizerState> rasterizer_;
  D3D11Ref<ID3D11BlendState> blend_;
  D3D11Ref<ID3D11DepthStencilState> depthStencil_;
  // The blend factor, sample mask and stencil reference start at Direct3D's own defaults.
  std::array<float, 4> blendFactor_{1, 1, 1, 1};
  UINT sampleMask_ = D3D11_DEFAULT_SAMPLE_MASK;
  UINT stencilRef_ = 0;
  // Identities of the state objects last applied, with no reference held: fit for comparing, not
  // for dereferencing. Null matches no real object.
  const void* appliedRasterizer_ = nullptr;
  const void* appliedBlend_ = nullptr;
  const void* appliedDepthStencil_ = nullptr;
  // The zeros here differ from the requested blend factor of ones and the full sample mask, so a
  // comparison finds both changed at first. The stencil reference starts equal on both sides.
  std::array<float, 4> appliedBlendFactor_{};
  UINT appliedSampleMask_ = 0;
  UINT appliedStencilRef_ = 0;
  std::array<D3D11_VIEWPORT, D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE> viewports_{};
  // Only the first viewportCount_ entries of the array are meaningful.
  UINT viewportCount_ = 0;
  bool viewportsDirty_ = true;
  std::array<D3D11Ref<ID3D11RenderTargetView>, D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT> renderTargets_;
  D3D11Ref<ID3D11DepthStencilView> depthTarget_;
  bool framebufferDirty_ = true;
  // Zero is the GL's name for the default framebuffer.
  GLuint boundFramebuffer_ = 0;
  // Keyed by the full text, so a reason repeated every frame is logged once, while a message
  // containing a varying number counts as new each time and adds an entry.
  std::set<std::string> refusals_;
};
