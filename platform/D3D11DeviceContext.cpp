/*
 * Records what Direct3D calls bind and turns it into GL calls when a draw needs it. The setters
 * compare against the recorded state and raise dirty flags, mostly without touching GL.
 * prepareDraw first refuses combinations that cannot be drawn, then applies what is dirty, along
 * with any fixed-function state that differs from what was last applied. Clears change GL masks
 * directly and so forget the matching applied state, which makes the next draw set it again. Map,
 * Unmap and CopyResource act at once and bypass the dirty flags.
 */
#include "platform/D3D11DeviceContext.h"

#include "platform/D3D11Buffer.h"
#include "platform/D3D11InputLayout.h"
#include "platform/D3D11Shader.h"
#include "platform/D3D11States.h"
#include "platform/D3D11Texture.h"
#include "platform/D3D11Views.h"
#include "platform/GlLog.h"

#include <algorithm>

namespace {

// GL primitive mode of a topology (GL_POINTS is 0, so "none" is another value).
constexpr GLenum kNoPrimitive = 0xFFFFFFFFu;

GLenum primitiveMode(D3D11_PRIMITIVE_TOPOLOGY topology) {
  switch (topology) {
    case D3D11_PRIMITIVE_TOPOLOGY_POINTLIST: return GL_POINTS;
    case D3D11_PRIMITIVE_TOPOLOGY_LINELIST: return GL_LINES;
    case D3D11_PRIMITIVE_TOPOLOGY_LINESTRIP: return GL_LINE_STRIP;
    case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST: return GL_TRIANGLES;
    case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3D11_PRIMITIVE_TOPOLOGY_LINELIST_ADJ: return GL_LINES_ADJACENCY;
    case D3D11_PRIMITIVE_TOPOLOGY_LINESTRIP_ADJ: return GL_LINE_STRIP_ADJACENCY;
    case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST_ADJ: return GL_TRIANGLES_ADJACENCY;
    case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP_ADJ: return GL_TRIANGLE_STRIP_ADJACENCY;
    default:
      // The 32 patch list topologies have consecutive values and share one GL mode; prepareDraw
      // passes the control point count to GL separately.
      return topology >= D3D11_PRIMITIVE_TOPOLOGY_1_CONTROL_POINT_PATCHLIST &&
                     topology <= D3D11_PRIMITIVE_TOPOLOGY_32_CONTROL_POINT_PATCHLIST
                 ? GL_PATCHES
                 : kNoPrimitive;
  }
}

// The primitive a geometry stage takes from the topology's mode.
GLenum primitiveClass(GLenum mode) {
  switch (mode) {
    case GL_LINES:
    case GL_LINE_STRIP: return GL_LINES;
    case GL_LINES_ADJACENCY:
    case GL_LINE_STRIP_ADJACENCY: return GL_LINES_ADJACENCY;
    case GL_TRIANGLES:
    case GL_TRIANGLE_STRIP: return GL_TRIANGLES;
    case GL_TRIANGLES_ADJACENCY:
    case GL_TRIANGLE_STRIP_ADJACENCY: return GL_TRIANGLES_ADJACENCY;
    // Points and patches have no strip form and stand for themselves.
    default: return mode;
  }
}

const char* primitiveName(GLenum primitive) {
  switch (primitive) {
    case GL_POINTS: return "points";
    case GL_LINES: return "lines";
    case GL_LINES_ADJACENCY: return "lines with adjacency";
    case GL_TRIANGLES: return "triangles";
    case GL_TRIANGLES_ADJACENCY: return "triangles with adjacency";
    default: return "patches";
  }
}

// Stores the object and tells whether the slot changed, so that callers raise a dirty flag only
// for a real change. Objects are compared by address: a different object with equal contents
// counts as a change.
template <class Ref, class T>
bool rebind(Ref& slot, T* object) {
  if (slot.get() == object) return false;
  slot = object;
  return true;
}

}  // namespace

D3D11DeviceContext::D3D11DeviceContext(ID3D11Device& owner, std::shared_ptr<GlDevice> gl) : owner_(owner), gl_(std::move(gl)) {
  gl_->makeCurrent();
  // A program in use would take precedence over a bound program pipeline, and the pipeline is what
  // draws rely on.
  glUseProgram(0);
  glScissor(0, 0, 0, 0);  // Direct3D's scissor rectangles start empty
  const D3D11_RASTERIZER_DESC rs = d3d11DefaultRasterizerDesc();
  const D3D11_BLEND_DESC bs = d3d11DefaultBlendDesc();
  const D3D11_DEPTH_STENCIL_DESC ds = d3d11DefaultDepthStencilDesc();
  ID3D11RasterizerState* r = nullptr;
  ID3D11BlendState* b = nullptr;
  ID3D11DepthStencilState* d = nullptr;
  // These stand in whenever the application binds a null state, so applyFixedFunction has an
  // object to apply.
  D3D11RasterizerState::create(gl_, &rs, &r);
  D3D11BlendState::create(gl_, &bs, &b);
  D3D11DepthStencilState::create(gl_, &ds, &d);
  // adopt takes over the reference that create returned.
  defaultRasterizer_ = D3D11Ref<ID3D11RasterizerState>::adopt(r);
  defaultBlend_ = D3D11Ref<ID3D11BlendState>::adopt(b);
  defaultDepthStencil_ = D3D11Ref<ID3D11DepthStencilState>::adopt(d);
}

D3D11DeviceContext::~D3D11DeviceContext() {
  // ClearState only resets records and drops references; the pipeline is still bound in GL and has
  // to be unbound separately.
  ClearState();
  gl_->makeCurrent();
  glBindProgramPipeline(0);
}

HRESULT D3D11DeviceContext::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_ID3D11DeviceChild || riid == IID_ID3D11DeviceContext) {
    AddRef();
    *object = static_cast<ID3D11DeviceContext*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

void D3D11DeviceContext::GetDevice(ID3D11Device** device) {
  if (!device) return;
  owner_.AddRef();
  *device = &owner_;
}

// ---------------------------------------------------------------------------------------------
// Input assembler

void D3D11DeviceContext::IASetInputLayout(ID3D11InputLayout* layout) {
  // No GL call is made here. prepareDraw later binds the layout's vertex array and attaches the
  // vertex and index buffers to it again.
  if (rebind(layout_, layout)) vertexArrayDirty_ = true;
}

void D3D11DeviceContext::IASetVertexBuffers(UINT startSlot, UINT numBuffers, ID3D11Buffer* const* buffers,
                                            const UINT* strides, const UINT* offsets) {
  if (startSlot >= kVertexSlots || !buffers) return;
  // A range that runs past the last slot is cut short, not refused. The subtraction cannot wrap,
  // because startSlot was checked first.
  numBuffers = std::min(numBuffers, kVertexSlots - startSlot);
  for (UINT i = 0; i < numBuffers; ++i) {
    const UINT slot = startSlot + i;
    ID3D11Buffer* buffer = buffers[i];
    // An empty slot gets stride and offset 0 whatever the arrays hold, so unbinding it twice is
    // not seen as a change.
    const auto stride = static_cast<GLsizei>(buffer && strides ? strides[i] : 0);
    const auto offset = static_cast<GLintptr>(buffer && offsets ? offsets[i] : 0);
    // rebind has to come first: the || stops at the first true operand, and the slot must be
    // stored in any case. The other two tests catch the same buffer bound again with a new stride
    // or offset.
    if (rebind(vertexBuffers_[slot], buffer) || vertexStrides_[slot] != stride || vertexOffsets_[slot] != offset) {
      // The names are kept in an array of their own because glVertexArrayVertexBuffers takes all
      // slots as parallel arrays.
      vertexBufferNames_[slot] = buffer ? static_cast<D3D11Buffer*>(buffer)->name() : 0;
      vertexStrides_[slot] = stride;
      vertexOffsets_[slot] = offset;
      vertexBuffersDirty_ = true;
    }
  }
}

void D3D11DeviceContext::IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) {
  // A buffer with an unsupported format is treated as no buffer, so a later indexed draw is
  // refused and never reads indices at the wrong size.
  if (buffer && format != DXGI_FORMAT_R16_UINT && format != DXGI_FORMAT_R32_UINT) {
    glLayerLog("IASetIndexBuffer: index format %u is neither R16_UINT nor R32_UINT", format);
    buffer = nullptr;
  }
  // Only the buffer belongs to the vertex array. Type, size and offset go into each draw call, so
  // changing them needs no flag.
  if (rebind(indexBuffer_, buffer)) indexBufferDirty_ = true;
  indexType_ = format == DXGI_FORMAT_R32_UINT ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
  indexSize_ = format == DXGI_FORMAT_R32_UINT ? 4 : 2;
  indexOffset_ = offset;
}

void D3D11DeviceContext::IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) { topology_ = topology; }

// ---------------------------------------------------------------------------------------------
// Shader stages

void D3D11DeviceContext::setShader(GlStage kind, ID3D11DeviceChild* shader, const GlShaderProgram* program) {
  // The slot takes the new shader even when the program turns out to be the same, so the recorded
  // object is the one bound last.
  Stage& s = stage(kind);
  rebind(s.shader, shader);
  // Shader objects made from the same bytecode share one program, and so one pipeline.
  if (s.program == program) return;
  // Texture units are laid out by the program's own sampler list, so a new program needs its
  // textures bound again even if no view changed.
  s.program = program;
  s.programDirty = true;
  s.texturesDirty = true;
}

// A null shader gives a null program, which empties the stage. The cast is unchecked, so Object
// must be the class that implements the given interface.
template <class Object, class Interface>
const GlShaderProgram* programOf(Interface* shader) {
  return shader ? &static_cast<Object*>(shader)->program() : nullptr;
}

// Class instances are ignored, here and in the setters below.
void D3D11DeviceContext::VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const*, UINT) {
  setShader(GlStage::Vertex, shader, programOf<D3D11VertexShaderObject>(shader));
}
void D3D11DeviceContext::HSSetShader(ID3D11HullShader* shader, ID3D11ClassInstance* const*, UINT) {
  setShader(GlStage::Hull, shader, programOf<D3D11HullShaderObject>(shader));
}
void D3D11DeviceContext::DSSetShader(ID3D11DomainShader* shader, ID3D11ClassInstance* const*, UINT) {
  setShader(GlStage::Domain, shader, programOf<D3D11DomainShaderObject>(shader));
}
void D3D11DeviceContext::GSSetShader(ID3D11GeometryShader* shader, ID3D11ClassInstance* const*, UINT) {
  setShader(GlStage::Geometry, shader, programOf<D3D11GeometryShaderObject>(shader));
}
void D3D11DeviceContext::PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const*, UINT) {
  setShader(GlStage::Pixel, shader, programOf<D3D11PixelShaderObject>(shader));
}

void D3D11DeviceContext::setConstantBuffers(GlStage kind, UINT start, UINT count, ID3D11Buffer* const* buffers) {
  if (start >= kGlConstantBufferSlots || !buffers) return;
  // Slots past the end are dropped. Each slot that changes sets its own bit: start 2 with two new
  // buffers sets bits 2 and 3, adding 0b1100 to the mask.
  count = std::min(count, kGlConstantBufferSlots - start);
  Stage& s = stage(kind);
  for (UINT i = 0; i < count; ++i)
    if (rebind(s.constantBuffers[start + i], buffers[i])) s.dirtyConstantBuffers |= 1u << (start + i);
}

void D3D11DeviceContext::setViews(GlStage kind, UINT start, UINT count, ID3D11ShaderResourceView* const* views) {
  if (start >= kGlShaderResourceSlots || !views) return;
  count = std::min(count, kGlShaderResourceSlots - start);
  // Unlike constant buffers, views have one flag for the whole stage, since bindTextures binds all
  // the program's units in one call.
  Stage& s = stage(kind);
  for (UINT i = 0; i < count; ++i)
    if (rebind(s.views[start + i], views[i])) s.texturesDirty = true;
}

void D3D11DeviceContext::setSamplers(GlStage kind, UINT start, UINT count, ID3D11SamplerState* const* samplers) {
  if (start >= kGlSamplerSlots || !samplers) return;
  count = std::min(count, kGlSamplerSlots - start);
  // Samplers share the flag of the views because bindTextures sets both together.
  Stage& s = stage(kind);
  for (UINT i = 0; i < count; ++i)
    if (rebind(s.samplers[start + i], samplers[i])) s.texturesDirty = true;
}

// ---------------------------------------------------------------------------------------------
// Rasteriser and output merger

void D3D11DeviceContext::RSSetState(ID3D11RasterizerState* state) { rebind(rasterizer_, state); }

void D3D11DeviceContext::RSSetViewports(UINT numViewports, const D3D11_VIEWPORT* viewports) {
  // Too many viewports, or a count without an array, leaves the old ones in place. A count of 0 is
  // valid and copies nothing.
  if (numViewports > viewports_.size() || (numViewports && !viewports)) return;
  std::copy(viewports, viewports + numViewports, viewports_.begin());
  viewportCount_ = numViewports;
  viewportsDirty_ = true;
}

void D3D11DeviceContext::OMSetRenderTargets(UINT numViews, ID3D11RenderTargetView* const* renderTargets,
                                            ID3D11DepthStencilView* depthStencil) {
  if (numViews > renderTargets_.size()) return;
  for (UINT i = 0; i < renderTargets_.size(); ++i) {
    // Slots from numViews on are emptied: a call with one view unbinds every later target. A null
    // array empties them all.
    ID3D11RenderTargetView* view = i < numViews && renderTargets ? renderTargets[i] : nullptr;
    if (rebind(renderTargets_[i], view)) framebufferDirty_ = true;
  }
  if (rebind(depthTarget_, depthStencil)) framebufferDirty_ = true;
}

void D3D11DeviceContext::OMSetBlendState(ID3D11BlendState* state, const FLOAT blendFactor[4], UINT sampleMask) {
  // No flag is needed, as applyFixedFunction compares object, factor and mask with what it applied
  // last. A null factor means all ones.
  rebind(blend_, state);
  blendFactor_ = blendFactor ? std::array<float, 4>{blendFactor[0], blendFactor[1], blendFactor[2], blendFactor[3]}
                             : std::array<float, 4>{1, 1, 1, 1};
  sampleMask_ = sampleMask;
}

void D3D11DeviceContext::OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT stencilRef) {
  rebind(depthStencil_, state);
  stencilRef_ = stencilRef;
}

void D3D11DeviceContext::invalidateState() {
  // Null matches no state object, so the next draw applies all three again. Programs, textures,
  // constant buffers and the vertex array are not marked here.
  appliedRasterizer_ = appliedBlend_ = appliedDepthStencil_ = nullptr;
  framebufferDirty_ = true;
  viewportsDirty_ = true;
}

// Tells whether every bound target has this extent; empty slots do not count. GL limits a
// framebuffer to the area its attachments have in common, so with a 1024x1024 colour target and a
// 512x512 depth target a clear of the colour target through the bound framebuffer would miss part
// of it.
bool D3D11DeviceContext::boundTargetsAre(const GlTargetExtent& extent) const {
  for (const auto& target : renderTargets_)
    if (target && static_cast<const D3D11RenderTargetView*>(target.get())->extent() != extent) return false;
  return !depthTarget_ || static_cast<const D3D11DepthStencilView*>(depthTarget_.get())->extent() == extent;
}

void D3D11DeviceContext::ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT colorRGBA[4]) {
  if (!view || !colorRGBA) return;
  const auto* rtv = static_cast<D3D11RenderTargetView*>(view);
  gl_->makeCurrent();
  // A bound target is cleared through the bound framebuffer (when the framebuffer's area is the
  // whole view), so the clear joins the pass that draws into it; any other through one of its own.
  const auto bound = std::find_if(renderTargets_.begin(), renderTargets_.end(),
                                  [view](const D3D11Ref<ID3D11RenderTargetView>& target) { return target.get() == view; });
  GLuint framebuffer;
  GLint drawBuffer = 0;
  if (bound != renderTargets_.end() && boundTargetsAre(rtv->extent())) {
    framebuffer = boundFramebuffer();
    // The position in renderTargets_ serves as the draw buffer number, which relies on
    // bindFramebuffer keeping the slot order.
    drawBuffer = static_cast<GLint>(bound - renderTargets_.begin());
  } else {
    GlFramebufferKey key;
    // The view is alone in this framebuffer, so it sits at draw buffer 0.
    key.colors[0] = rtv->attachment();
    framebuffer = gl_->framebuffer(key);
  }
  // Clears ignore the write masks and the scissor test.
  glDisable(GL_SCISSOR_TEST);
  // A GL clear obeys the colour mask, so a blend state that masks channels would otherwise leave
  // them uncleared.
  glColorMaski(static_cast<GLuint>(drawBuffer), GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // GL leaves the result undefined when a clear's type does not match the buffer, so integer
  // targets have their own calls. The casts cut off fractions: 3.7 clears to 3.
  if (rtv->kind() == GlFormatKind::Integer) {
    if (rtv->integerUnsigned()) {
      const GLuint v[4] = {static_cast<GLuint>(colorRGBA[0]), static_cast<GLuint>(colorRGBA[1]),
                           static_cast<GLuint>(colorRGBA[2]), static_cast<GLuint>(colorRGBA[3])};
      glClearNamedFramebufferuiv(framebuffer, GL_COLOR, drawBuffer, v);
    } else {
      const GLint v[4] = {static_cast<GLint>(colorRGBA[0]), static_cast<GLint>(colorRGBA[1]),
                          static_cast<GLint>(colorRGBA[2]), static_cast<GLint>(colorRGBA[3])};
      glClearNamedFramebufferiv(framebuffer, GL_COLOR, drawBuffer, v);
    }
  } else {
    glClearNamedFramebufferfv(framebuffer, GL_COLOR, drawBuffer, colorRGBA);
  }
  // The mask and scissor test no longer match the applied states; forgetting these makes the next
  // draw set them again.
  appliedBlend_ = appliedRasterizer_ = nullptr;
}

void D3D11DeviceContext::ClearDepthStencilView(ID3D11DepthStencilView* view, UINT clearFlags, FLOAT depth, UINT8 stencil) {
  if (!view || !(clearFlags & (D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL))) return;
  const auto* dsv = static_cast<D3D11DepthStencilView*>(view);
  gl_->makeCurrent();
  // As for colour: through the bound framebuffer when the view is its depth target.
  GLuint framebuffer;
  if (depthTarget_.get() == view && boundTargetsAre(dsv->extent())) {
    framebuffer = boundFramebuffer();
  } else {
    // The view alone, at the attachment point it names itself, either depth or depth with stencil.
    GlFramebufferKey key;
    key.depth = dsv->attachment();
    key.depthAttachment = dsv->attachmentPoint();
    framebuffer = gl_->framebuffer(key);
  }
  glDisable(GL_SCISSOR_TEST);
  // Depth and stencil clears obey the write masks, so both are opened first.
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  // A stencil request on a view without stencil is dropped. Asking for both on such a view clears
  // depth only, and asking for stencil alone clears nothing.
  const bool hasStencil = dsv->attachmentPoint() == GL_DEPTH_STENCIL_ATTACHMENT;
  const bool clearDepth = clearFlags & D3D11_CLEAR_DEPTH;
  const bool clearStencil = (clearFlags & D3D11_CLEAR_STENCIL) && hasStencil;
  // Clearing both in one call saves GL from treating a combined buffer as partly kept.
  if (clearDepth && clearStencil)
    glClearNamedFramebufferfi(framebuffer, GL_DEPTH_STENCIL, 0, depth, stencil);
  else if (clearDepth)
    glClearNamedFramebufferfv(framebuffer, GL_DEPTH, 0, &depth);
  else if (clearStencil) {
    const GLint value = stencil;
    glClearNamedFramebufferiv(framebuffer, GL_STENCIL, 0, &value);
  }
  // Makes the next draw restore the depth and stencil masks and the scissor test changed above.
  appliedDepthStencil_ = appliedRasterizer_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Draws

GLuint D3D11DeviceContext::boundFramebuffer() {
  // A clear may come before the first draw and so do the binding itself; the next draw then finds
  // the flag down. The GL context must already be current.
  if (framebufferDirty_) bindFramebuffer();
  return boundFramebuffer_;
}

// Builds a key from the bound targets and asks gl_ for the matching framebuffer. Each colour
// target keeps its slot number in the key, gaps included. With nothing bound the name is 0.
void D3D11DeviceContext::bindFramebuffer() {
  framebufferDirty_ = false;
  GlFramebufferKey key;
  bool any = false;
  for (UINT i = 0; i < renderTargets_.size(); ++i) {
    if (renderTargets_[i]) {
      key.colors[i] = static_cast<D3D11RenderTargetView*>(renderTargets_[i].get())->attachment();
      any = true;
    }
  }
  if (depthTarget_) {
    const auto* dsv = static_cast<D3D11DepthStencilView*>(depthTarget_.get());
    key.depth = dsv->attachment();
    key.depthAttachment = dsv->attachmentPoint();
    any = true;
  }
  boundFramebuffer_ = any ? gl_->framebuffer(key) : 0;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, boundFramebuffer_);
}

void D3D11DeviceContext::bindTextures(UINT index) {
  Stage& s = stages_[index];
  // Lowering the flag is right even when the stage has no program or no samplers: setShader raises
  // it again as soon as the program changes.
  s.texturesDirty = false;
  if (!s.program || s.program->samplers.empty()) return;
  GLuint textures[kGlShaderResourceSlots];
  GLuint samplers[kGlShaderResourceSlots];
  const auto& bindings = s.program->samplers;
  // There is one entry per sampler of the program, not per Direct3D slot, so two entries may read
  // the same view with different samplers.
  for (std::size_t k = 0; k < bindings.size(); ++k) {
    const GlSamplerBinding& b = bindings[k];
    const auto* view = static_cast<D3D11ShaderResourceView*>(s.views[b.textureSlot].get());
    // An empty slot, or a view whose target differs from what the shader declares, such as a 2D
    // view where a cube is expected, gets the null texture of the declared target.
    textures[k] = view && view->target() == b.target ? view->texture() : gl_->nullTexture(b.target);
    const auto* sampler = b.samplerSlot >= 0 ? static_cast<D3D11SamplerState*>(s.samplers[b.samplerSlot].get()) : nullptr;
    // A negative sampler slot means the binding uses no sampler, so 0 is bound and the texture's
    // own parameters apply. A valid slot with nothing in it gets the default sampler.
    samplers[k] = sampler ? sampler->name() : b.samplerSlot >= 0 ? gl_->defaultSampler() : 0;
  }
  const auto count = static_cast<GLsizei>(bindings.size());
  // One call fills consecutive units from the first binding's unit on, so the program's list must
  // be in unit order without gaps.
  glBindTextures(bindings.front().unit, count, textures);
  glBindSamplers(bindings.front().unit, count, samplers);
}

// Applies each of the three state objects only if it differs from the one applied last, with the
// default objects standing in for null.
void D3D11DeviceContext::applyFixedFunction() {
  const auto* rs = static_cast<const D3D11RasterizerState*>(rasterizer_ ? rasterizer_.get() : defaultRasterizer_.get());
  if (rs != appliedRasterizer_) {
    rs->apply();
    appliedRasterizer_ = rs;
  }
  const auto* bs = static_cast<const D3D11BlendState*>(blend_ ? blend_.get() : defaultBlend_.get());
  // The factor and mask are not part of the state object, so a change in either one applies the
  // same object again.
  if (bs != appliedBlend_ || blendFactor_ != appliedBlendFactor_ || sampleMask_ != appliedSampleMask_) {
    bs->apply(blendFactor_, sampleMask_);
    appliedBlend_ = bs;
    appliedBlendFactor_ = blendFactor_;
    appliedSampleMask_ = sampleMask_;
  }
  const auto* ds = static_cast<const D3D11DepthStencilState*>(depthStencil_ ? depthStencil_.get() : defaultDepthStencil_.get());
  // The stencil reference is set apart from the object too: keeping the state but going from
  // reference 1 to 2 applies it again.
  if (ds != appliedDepthStencil_ || stencilRef_ != appliedStencilRef_) {
    ds->apply(stencilRef_);
    appliedDepthStencil_ = ds;
    appliedStencilRef_ = stencilRef_;
  }
}

// The set keeps each reason once, so a draw refused in every frame logs a single line. It returns
// false so that prepareDraw can return the call directly.
bool D3D11DeviceContext::refuse(const std::string& why) {
  if (refusals_.insert(why).second) glLayerLog("draw refused: %s", why.c_str());
  return false;
}

// Brings GL in line with the recorded state and tells whether the draw may go ahead. The checks
// come first and touch no GL state, so a draw they refuse leaves every dirty flag for the next
// one.
bool D3D11DeviceContext::prepareDraw(bool indexed) {
  const GLenum mode = primitiveMode(topology_);
  if (!stage(GlStage::Vertex).program) return refuse("no vertex stage is bound");
  if (mode == kNoPrimitive) return refuse("no primitive topology is set");
  if (indexed && !indexBuffer_) return refuse("an indexed draw with no index buffer bound");
  const bool tessellating = stage(GlStage::Hull).program && stage(GlStage::Domain).program;
  // Refuses both mismatches: a patch list without the two stages, and the two stages with any
  // other topology.
  if ((mode == GL_PATCHES) != tessellating) return refuse("a patch list topology needs hull and domain stages, and they need it");
  const GlShaderProgram* geometry = stage(GlStage::Geometry).program;
  // Under tessellation the geometry stage is fed by the domain stage, not by the topology, so this
  // comparison does not apply. Otherwise a triangle strip passes for a stage that takes triangles,
  // since both reduce to GL_TRIANGLES.
  if (geometry && !tessellating && geometry->inputPrimitive != primitiveClass(mode))
    return refuse(std::string("the geometry stage takes ") + primitiveName(geometry->inputPrimitive) +
                  ", the topology gives " + primitiveName(primitiveClass(mode)));
  gl_->makeCurrent();
  if (std::any_of(stages_.begin(), stages_.end(), [](const Stage& s) { return s.programDirty; })) {
    // A pipeline is looked up for the whole chain of graphics stages, so one changed stage is
    // enough to need another. Empty stages go in as null.
    GlPipelineCache::Stages chain{};
    for (UINT i = 0; i < kGlGraphicsStages; ++i) chain[i] = stages_[i].program;
    std::string why;
    const GLuint pipeline = gl_->pipelines.pipeline(*gl_, chain, &why);
    // programDirty stays set on failure, so the next draw asks again and does not run with the
    // previous pipeline.
    if (!pipeline) return refuse(why);
    glBindProgramPipeline(pipeline);
    for (Stage& s : stages_) s.programDirty = false;
  }

  if (framebufferDirty_) bindFramebuffer();
  if (viewportsDirty_) {
    viewportsDirty_ = false;
    for (UINT i = 0; i < viewportCount_; ++i) {
      const D3D11_VIEWPORT& v = viewports_[i];
      glViewportIndexedf(i, v.TopLeftX, v.TopLeftY, v.Width, v.Height);
      glDepthRangeIndexed(i, v.MinDepth, v.MaxDepth);
    }
    // GL would keep its last rectangle, so an empty one stands in for having no viewport.
    if (viewportCount_ == 0) glViewportIndexedf(0, 0, 0, 0, 0);
  }
  for (UINT i = 0; i < kGlGraphicsStages; ++i) {
    Stage& s = stages_[i];
    while (s.dirtyConstantBuffers) {
      // Takes the lowest set bit, and the next line clears it: a mask of 0b1010 gives slot 1 and
      // leaves 0b1000, which then gives slot 3.
      const int slot = __builtin_ctz(s.dirtyConstantBuffers);
      s.dirtyConstantBuffers &= s.dirtyConstantBuffers - 1;
      const auto* buffer = static_cast<D3D11Buffer*>(s.constantBuffers[slot].get());
      // All stages share one range of GL binding points, cut into a block per stage. Slot 3 of the
      // stage at index 1 lands on kGlConstantBufferSlots + 3. The program's uniform blocks must
      // use the same numbering.
      glBindBufferBase(GL_UNIFORM_BUFFER, i * kGlConstantBufferSlots + slot, buffer ? buffer->name() : 0);
    }
    if (s.texturesDirty) bindTextures(i);
  }

  // Must come before the two buffer steps below. Buffer attachments belong to the vertex array, so
  // a newly bound one needs both kinds attached again.
  if (vertexArrayDirty_) {
    vertexArrayDirty_ = false;
    boundVertexArray_ = layout_ ? static_cast<D3D11InputLayout*>(layout_.get())->vertexArray() : gl_->emptyVertexArray();
    glBindVertexArray(boundVertexArray_);
    vertexBuffersDirty_ = indexBufferDirty_ = true;
  }
  if (vertexBuffersDirty_) {
    vertexBuffersDirty_ = false;
    // Without a layout no attribute reads the buffers. Lowering the flag loses nothing, since
    // setting a layout later marks the vertex array and thereby raises it again.
    if (layout_)
      glVertexArrayVertexBuffers(boundVertexArray_, 0, kVertexSlots, vertexBufferNames_.data(), vertexOffsets_.data(),
                                 vertexStrides_.data());
  }
  if (indexBufferDirty_) {
    indexBufferDirty_ = false;
    glVertexArrayElementBuffer(boundVertexArray_, indexBuffer_ ? static_cast<D3D11Buffer*>(indexBuffer_.get())->name() : 0);
  }
  // The patch list values start at 33 for one control point, so subtracting 32 gives the count:
  // three control points are 35, and 35 - 32 is 3.
  if (tessellating) glPatchParameteri(GL_PATCH_VERTICES, static_cast<GLint>(topology_ - 32));
  // Has to run before the block below, or a newly applied blend state could switch colour writes
  // back on.
  applyFixedFunction();
  if (!stage(GlStage::Pixel).program) {
    // Without a pixel stage Direct3D writes no colour; GL would write undefined values.
    for (GLuint i = 0; i < kGlColorTargets; ++i) glColorMaski(i, GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // The masks no longer match the applied blend state, so the next draw, which may have a pixel
    // stage, sets them again.
    appliedBlend_ = nullptr;
  }
  return true;
}

void D3D11DeviceContext::Draw(UINT vertexCount, UINT startVertexLocation) {
  DrawInstanced(vertexCount, 1, startVertexLocation, 0);
}

void D3D11DeviceContext::DrawIndexed(UINT indexCount, UINT startIndexLocation, INT baseVertexLocation) {
  DrawIndexedInstanced(indexCount, 1, startIndexLocation, baseVertexLocation, 0);
}

void D3D11DeviceContext::DrawInstanced(UINT vertexCountPerInstance, UINT instanceCount, UINT startVertexLocation,
                                       UINT startInstanceLocation) {
  // Empty draws leave before prepareDraw, so they neither apply state nor log a refusal.
  if (vertexCountPerInstance == 0 || instanceCount == 0 || !prepareDraw(false)) return;
  glDrawArraysInstancedBaseInstance(primitiveMode(topology_), static_cast<GLint>(startVertexLocation),
                                    static_cast<GLsizei>(vertexCountPerInstance), static_cast<GLsizei>(instanceCount),
                                    startInstanceLocation);
}

void D3D11DeviceContext::DrawIndexedInstanced(UINT indexCountPerInstance, UINT instanceCount, UINT startIndexLocation,
                                              INT baseVertexLocation, UINT startInstanceLocation) {
  if (indexCountPerInstance == 0 || instanceCount == 0 || !prepareDraw(true)) return;
  // Gives the byte offset of the first index: with a buffer offset of 64, a start index of 10 and
  // 16-bit indices it is 64 + 10 * 2 = 84. The start index is widened before the multiplication,
  // so on a 64-bit target a large one does not wrap.
  const auto offset = static_cast<std::uintptr_t>(indexOffset_) + std::uintptr_t{startIndexLocation} * indexSize_;
  // GL takes the offset in the form of a pointer; it counts from the start of the element buffer
  // that prepareDraw attached.
  glDrawElementsInstancedBaseVertexBaseInstance(primitiveMode(topology_), static_cast<GLsizei>(indexCountPerInstance),
                                                indexType_, reinterpret_cast<const void*>(offset),
                                                static_cast<GLsizei>(instanceCount), baseVertexLocation,
                                                startInstanceLocation);
}

// ---------------------------------------------------------------------------------------------
// Resources

HRESULT D3D11DeviceContext::Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP mapType, UINT,
                                D3D11_MAPPED_SUBRESOURCE* mapped) {
  if (!resource) return E_INVALIDARG;
  // Whatever glTextureOf does not recognise is taken to be a buffer, which has subresource 0 only.
  // The map flags are ignored.
  if (GlTexture* texture = glTextureOf(resource)) return texture->map(subresource, mapType, mapped);
  if (subresource != 0) return E_INVALIDARG;
  return static_cast<D3D11Buffer*>(static_cast<ID3D11Buffer*>(resource))->map(mapType, mapped);
}

void D3D11DeviceContext::Unmap(ID3D11Resource* resource, UINT subresource) {
  if (!resource) return;
  if (GlTexture* texture = glTextureOf(resource))
    texture->unmap(subresource);
  else if (subresource == 0)
    static_cast<D3D11Buffer*>(static_cast<ID3D11Buffer*>(resource))->unmap();
}

void D3D11DeviceContext::CopyResource(ID3D11Resource* destination, ID3D11Resource* source) {
  // Copying a resource onto itself changes nothing and is skipped silently.
  if (!destination || !source || destination == source) return;
  D3D11_RESOURCE_DIMENSION a = D3D11_RESOURCE_DIMENSION_UNKNOWN, b = D3D11_RESOURCE_DIMENSION_UNKNOWN;
  destination->GetType(&a);
  source->GetType(&b);
  if (a != b) {
    glLayerLog("CopyResource: the resources are of different kinds");
    return;
  }
  // The kinds are equal by now, so testing one side settles the casts for both.
  if (a == D3D11_RESOURCE_DIMENSION_BUFFER) {
    auto* to = static_cast<D3D11Buffer*>(static_cast<ID3D11Buffer*>(destination));
    auto* from = static_cast<D3D11Buffer*>(static_cast<ID3D11Buffer*>(source));
    // Equal sizes are required because copyFrom uses the destination's size for the source as
    // well.
    if (to->desc().ByteWidth != from->desc().ByteWidth || to->desc().Usage == D3D11_USAGE_IMMUTABLE) {
      glLayerLog("CopyResource: buffer sizes differ or the destination is immutable");
      return;
    }
    to->copyFrom(*from);
    return;
  }
  // Both sides are textures of the same dimension here; only the destination's usage is checked
  // before the texture's own copyFrom takes over.
  GlTexture* to = glTextureOf(destination);
  if (to->shape().usage == D3D11_USAGE_IMMUTABLE) {
    glLayerLog("CopyResource: the destination is immutable");
    return;
  }
  to->copyFrom(*gl_, *glTextureOf(source));
}

// Puts the record back to Direct3D's defaults and raises flags so the next draw carries that over
// to GL. It makes no GL calls itself.
void D3D11DeviceContext::ClearState() {
  layout_ = nullptr;
  for (UINT i = 0; i < kVertexSlots; ++i) {
    vertexBuffers_[i] = nullptr;
    vertexBufferNames_[i] = 0;
    vertexOffsets_[i] = 0;
    vertexStrides_[i] = 0;
  }
  indexBuffer_ = nullptr;
  indexOffset_ = 0;
  topology_ = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
  // This one flag also covers the vertex and index buffers, because prepareDraw marks both when it
  // binds a vertex array.
  vertexArrayDirty_ = true;
  for (Stage& s : stages_) {
    s.shader = nullptr;
    s.program = nullptr;
    for (auto& b : s.constantBuffers) b = nullptr;
    for (auto& v : s.views) v = nullptr;
    for (auto& x : s.samplers) x = nullptr;
    // Sets one bit for every slot, so emptied slots are unbound in GL too; four slots would give
    // 0b1111.
    s.dirtyConstantBuffers = (1u << kGlConstantBufferSlots) - 1;
    s.programDirty = s.texturesDirty = true;
  }
  // Null selects the default objects at the next draw, and the comparison with the applied ones
  // makes a flag unnecessary.
  rasterizer_ = nullptr;
  blend_ = nullptr;
  depthStencil_ = nullptr;
  blendFactor_ = {1, 1, 1, 1};
  sampleMask_ = D3D11_DEFAULT_SAMPLE_MASK;
  stencilRef_ = 0;
  viewportCount_ = 0;
  viewportsDirty_ = true;
  for (auto& t : renderTargets_) t = nullptr;
  depthTarget_ = nullptr;
  framebufferDirty_ = true;
}

void D3D11DeviceContext::Flush() {
  // glFlush acts on the current context, so this one is made current first. It submits the
  // commands issued so far without waiting for them; state that is recorded but not yet applied
  // stays pending.
  gl_->makeCurrent();
  glFlush();
}
