/*
 * Checks Direct3D 11 rasterizer, blend, depth-stencil and sampler descriptions and expresses them
 * as GL state. Lookup functions map one Direct3D enum each to its GL counterpart, and the create()
 * methods use them before constructing an object. Rasterizer, blend and depth-stencil objects only
 * store values at creation; their apply() sends them to whatever context is current, so the caller
 * must have made the device's context current. Samplers differ: create() makes a GL sampler object
 * and sets its parameters once, and the destructor deletes it.
 */
#include "platform/D3D11States.h"

#include "platform/GlLog.h"

#include <cmath>

namespace {

HRESULT fail(const char* call, const char* problem) {
  glLayerLog("%s: %s", call, problem);
  return E_INVALIDARG;
}

// Blend factors; alpha factors may not name a colour. GL_ZERO is 0, so an invalid factor has a
// value of its own.
constexpr GLenum kInvalidBlendFactor = GL_INVALID_ENUM;

// Direct3D's blend values have gaps, so a number without a case drops out of the switch to the
// invalid marker.
GLenum blendFactor(D3D11_BLEND blend, bool alpha) {
  switch (blend) {
    case D3D11_BLEND_ZERO: return GL_ZERO;
    case D3D11_BLEND_ONE: return GL_ONE;
    case D3D11_BLEND_SRC_COLOR: return alpha ? kInvalidBlendFactor : GL_SRC_COLOR;
    case D3D11_BLEND_INV_SRC_COLOR: return alpha ? kInvalidBlendFactor : GL_ONE_MINUS_SRC_COLOR;
    case D3D11_BLEND_SRC_ALPHA: return GL_SRC_ALPHA;
    case D3D11_BLEND_INV_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3D11_BLEND_DEST_ALPHA: return GL_DST_ALPHA;
    case D3D11_BLEND_INV_DEST_ALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3D11_BLEND_DEST_COLOR: return alpha ? kInvalidBlendFactor : GL_DST_COLOR;
    case D3D11_BLEND_INV_DEST_COLOR: return alpha ? kInvalidBlendFactor : GL_ONE_MINUS_DST_COLOR;
    case D3D11_BLEND_SRC_ALPHA_SAT: return GL_SRC_ALPHA_SATURATE;
    // Allowed for alpha as well, because GL takes the constant's alpha component when this factor
    // is used there.
    case D3D11_BLEND_BLEND_FACTOR: return GL_CONSTANT_COLOR;
    case D3D11_BLEND_INV_BLEND_FACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    case D3D11_BLEND_SRC1_COLOR: return alpha ? kInvalidBlendFactor : GL_SRC1_COLOR;
    case D3D11_BLEND_INV_SRC1_COLOR: return alpha ? kInvalidBlendFactor : GL_ONE_MINUS_SRC1_COLOR;
    case D3D11_BLEND_SRC1_ALPHA: return GL_SRC1_ALPHA;
    case D3D11_BLEND_INV_SRC1_ALPHA: return GL_ONE_MINUS_SRC1_ALPHA;
  }
  return kInvalidBlendFactor;
}

// An unknown operation gives 0, which is no GL blend equation, so callers can test the result as a
// truth value.
GLenum blendOp(D3D11_BLEND_OP op) {
  switch (op) {
    case D3D11_BLEND_OP_ADD: return GL_FUNC_ADD;
    case D3D11_BLEND_OP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3D11_BLEND_OP_REV_SUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3D11_BLEND_OP_MIN: return GL_MIN;
    case D3D11_BLEND_OP_MAX: return GL_MAX;
  }
  return 0;
}

// GL's comparison enums run in Direct3D's order from GL_NEVER.
GLenum comparison(D3D11_COMPARISON_FUNC func) {
  // D3D11_COMPARISON_LESS is 2 and NEVER is 1, so LESS becomes GL_NEVER + 1, which is GL_LESS.
  // Values out of range give 0, which is no GL comparison.
  return func >= D3D11_COMPARISON_NEVER && func <= D3D11_COMPARISON_ALWAYS ? GL_NEVER + (func - D3D11_COMPARISON_NEVER) : 0;
}

GLenum stencilOp(D3D11_STENCIL_OP op) {
  switch (op) {
    case D3D11_STENCIL_OP_KEEP: return GL_KEEP;
    case D3D11_STENCIL_OP_ZERO: return GL_ZERO;
    case D3D11_STENCIL_OP_REPLACE: return GL_REPLACE;
    // GL's plain increment and decrement clamp, while the WRAP forms wrap: in 8 bits, 255 plus one
    // stays 255 here and becomes 0 with GL_INCR_WRAP.
    case D3D11_STENCIL_OP_INCR_SAT: return GL_INCR;
    case D3D11_STENCIL_OP_DECR_SAT: return GL_DECR;
    case D3D11_STENCIL_OP_INVERT: return GL_INVERT;
    case D3D11_STENCIL_OP_INCR: return GL_INCR_WRAP;
    case D3D11_STENCIL_OP_DECR: return GL_DECR_WRAP;
  }
  return 0;
}

// Gives 0 for an unknown mode; no GL wrap mode has that value.
GLenum addressMode(D3D11_TEXTURE_ADDRESS_MODE mode) {
  switch (mode) {
    case D3D11_TEXTURE_ADDRESS_WRAP: return GL_REPEAT;
    case D3D11_TEXTURE_ADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3D11_TEXTURE_ADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3D11_TEXTURE_ADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case D3D11_TEXTURE_ADDRESS_MIRROR_ONCE: return GL_MIRROR_CLAMP_TO_EDGE;
  }
  return 0;
}

void setEnabled(GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); }

}  // namespace

D3D11_RASTERIZER_DESC d3d11DefaultRasterizerDesc() {
  // Positional, in the order of the struct: solid fill, back faces culled, clockwise front faces,
  // no depth bias and depth clipping on; scissoring, multisampling and line antialiasing are off.
  return {D3D11_FILL_SOLID, D3D11_CULL_BACK, FALSE, 0, 0.0f, 0.0f, TRUE, FALSE, FALSE, FALSE};
}

D3D11_BLEND_DESC d3d11DefaultBlendDesc() {
  // Zeroing leaves alpha-to-coverage and independent blending off. The enums still need the loop,
  // as 0 is not a valid D3D11_BLEND or D3D11_BLEND_OP.
  D3D11_BLEND_DESC d{};
  for (auto& t : d.RenderTarget)
    t = {FALSE, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD,
         D3D11_COLOR_WRITE_ENABLE_ALL};
  return d;
}

D3D11_DEPTH_STENCIL_DESC d3d11DefaultDepthStencilDesc() {
  const D3D11_DEPTH_STENCILOP_DESC face = {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP,
                                           D3D11_COMPARISON_ALWAYS};
  // Depth testing with LESS and full writes; stencil is off, with both masks open and operations
  // that change nothing.
  return {TRUE, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_COMPARISON_LESS, FALSE, 0xff, 0xff, face, face};
}

// ---------------------------------------------------------------------------------------------

HRESULT D3D11RasterizerState::create(const std::shared_ptr<GlDevice>& gl, const D3D11_RASTERIZER_DESC* desc,
                                     ID3D11RasterizerState** state) {
  if (state) *state = nullptr;
  if (!desc) return E_INVALIDARG;
  const D3D11_RASTERIZER_DESC& d = *desc;
  if (d.FillMode != D3D11_FILL_SOLID && d.FillMode != D3D11_FILL_WIREFRAME) return fail("CreateRasterizerState", "unknown fill mode");
  if (d.CullMode < D3D11_CULL_NONE || d.CullMode > D3D11_CULL_BACK) return fail("CreateRasterizerState", "unknown cull mode");
  // A NaN slope would compare unequal to 0 in apply() and switch the offset on with a NaN factor.
  // DepthBias is an integer and needs no such check.
  if (!std::isfinite(d.DepthBiasClamp) || !std::isfinite(d.SlopeScaledDepthBias))
    return fail("CreateRasterizerState", "depth bias values are not finite");
  auto* object = new D3D11RasterizerState(gl, d);
  object->cullFace_ = d.CullMode == D3D11_CULL_BACK ? GL_BACK : d.CullMode == D3D11_CULL_FRONT ? GL_FRONT : GL_NONE;
  return d3d11Hand(object, state);
}

void D3D11RasterizerState::apply() const {
  glPolygonMode(GL_FRONT_AND_BACK, desc_.FillMode == D3D11_FILL_WIREFRAME ? GL_LINE : GL_FILL);
  setEnabled(GL_CULL_FACE, cullFace_ != GL_NONE);
  if (cullFace_ != GL_NONE) glCullFace(cullFace_);
  // Direct3D's default front face is clockwise, the opposite of GL's default, so the winding is
  // always set explicitly.
  glFrontFace(desc_.FrontCounterClockwise ? GL_CCW : GL_CW);
  // DepthBiasClamp is left out of the test: with both other terms zero there is no offset to
  // limit.
  const bool bias = desc_.DepthBias != 0 || desc_.SlopeScaledDepthBias != 0.0f;
  // GL has a separate switch for each polygon mode. Wireframe draws through GL_LINE, so enabling
  // only the fill switch would lose its bias.
  setEnabled(GL_POLYGON_OFFSET_FILL, bias);
  setEnabled(GL_POLYGON_OFFSET_LINE, bias);
  setEnabled(GL_POLYGON_OFFSET_POINT, bias);
  if (bias) {
    // The slope factor goes first and the constant bias second. Without the clamping entry point,
    // DepthBiasClamp has no effect.
    if (gl_->polygonOffsetClamp)
      glPolygonOffsetClamp(desc_.SlopeScaledDepthBias, static_cast<float>(desc_.DepthBias), desc_.DepthBiasClamp);
    else
      glPolygonOffset(desc_.SlopeScaledDepthBias, static_cast<float>(desc_.DepthBias));
  }
  // The sense is inverted: GL clips against the near and far planes unless depth clamping is
  // enabled.
  setEnabled(GL_DEPTH_CLAMP, !desc_.DepthClipEnable);
  setEnabled(GL_SCISSOR_TEST, desc_.ScissorEnable);
  setEnabled(GL_MULTISAMPLE, desc_.MultisampleEnable);
  // Direct3D applies AntialiasedLineEnable only when multisampling is disabled.
  setEnabled(GL_LINE_SMOOTH, desc_.AntialiasedLineEnable && !desc_.MultisampleEnable);
}

// ---------------------------------------------------------------------------------------------

HRESULT D3D11BlendState::create(const std::shared_ptr<GlDevice>& gl, const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) {
  if (state) *state = nullptr;
  if (!desc) return E_INVALIDARG;
  std::array<Target, 8> targets{};
  for (UINT i = 0; i < 8; ++i) {
    // Without independent blending, entry 0 describes all eight targets and entries 1 to 7 are not
    // even checked.
    const D3D11_RENDER_TARGET_BLEND_DESC& t = desc->RenderTarget[desc->IndependentBlendEnable ? i : 0];
    Target& g = targets[i];
    g.enable = t.BlendEnable;
    // Taken before the early continue, because the write mask applies to a target whether or not
    // it blends.
    g.mask = t.RenderTargetWriteMask & 0xF;
    // The factors and operations of a non-blending target are neither translated nor checked; they
    // stay 0, and apply() does not send them.
    if (!t.BlendEnable) continue;
    g.src = blendFactor(t.SrcBlend, false);
    g.dst = blendFactor(t.DestBlend, false);
    g.srcAlpha = blendFactor(t.SrcBlendAlpha, true);
    g.dstAlpha = blendFactor(t.DestBlendAlpha, true);
    g.op = blendOp(t.BlendOp);
    g.opAlpha = blendOp(t.BlendOpAlpha);
    // Factors are compared with the marker since GL_ZERO, a valid factor, is 0; operations can be
    // tested for 0 directly.
    if (g.src == kInvalidBlendFactor || g.dst == kInvalidBlendFactor || g.srcAlpha == kInvalidBlendFactor ||
        g.dstAlpha == kInvalidBlendFactor || !g.op || !g.opAlpha) {
      glLayerLog("CreateBlendState: render target %u has an invalid blend factor or operation", i);
      return E_INVALIDARG;
    }
  }
  auto* object = new D3D11BlendState(gl, *desc);
  object->targets_ = targets;
  return d3d11Hand(object, state);
}

// The blend factor and sample mask come with each binding, not from the object. Inside this method
// the parameter blendFactor hides the lookup function of the same name.
void D3D11BlendState::apply(const std::array<float, 4>& blendFactor, UINT sampleMask) const {
  for (GLuint i = 0; i < 8; ++i) {
    const Target& t = targets_[i];
    if (t.enable) {
      glEnablei(GL_BLEND, i);
      glBlendFuncSeparatei(i, t.src, t.dst, t.srcAlpha, t.dstAlpha);
      glBlendEquationSeparatei(i, t.op, t.opAlpha);
    } else {
      glDisablei(GL_BLEND, i);
    }
    // Bits 0 to 3 are red, green, blue and alpha: a mask of 0x9 writes red and alpha only.
    glColorMaski(i, t.mask & 1, (t.mask >> 1) & 1, (t.mask >> 2) & 1, (t.mask >> 3) & 1);
  }
  glBlendColor(blendFactor[0], blendFactor[1], blendFactor[2], blendFactor[3]);
  setEnabled(GL_SAMPLE_ALPHA_TO_COVERAGE, desc_.AlphaToCoverageEnable);
  // The default mask has all bits set and would exclude no sample, so the test stays off for it.
  // The mask word is still sent, and has no effect while the test is off.
  setEnabled(GL_SAMPLE_MASK, sampleMask != D3D11_DEFAULT_SAMPLE_MASK);
  glSampleMaski(0, sampleMask);
}

// ---------------------------------------------------------------------------------------------

HRESULT D3D11DepthStencilState::create(const std::shared_ptr<GlDevice>& gl, const D3D11_DEPTH_STENCIL_DESC* desc,
                                       ID3D11DepthStencilState** state) {
  if (state) *state = nullptr;
  if (!desc) return E_INVALIDARG;
  const D3D11_DEPTH_STENCIL_DESC& d = *desc;
  // Used for both faces, so front and back are translated alike. Fields are filled by position and
  // must follow the order declared in Face.
  auto face = [](const D3D11_DEPTH_STENCILOP_DESC& f) {
    return Face{stencilOp(f.StencilFailOp), stencilOp(f.StencilDepthFailOp), stencilOp(f.StencilPassOp), comparison(f.StencilFunc)};
  };
  const Face front = face(d.FrontFace);
  const Face back = face(d.BackFace);
  const GLenum depthFunc = comparison(d.DepthFunc);
  // The comparison is only checked when depth testing is on; otherwise depthFunc may be 0, which
  // apply() does not send.
  if (d.DepthWriteMask > D3D11_DEPTH_WRITE_MASK_ALL || (d.DepthEnable && !depthFunc))
    return fail("CreateDepthStencilState", "invalid depth write mask or comparison");
  if (d.StencilEnable && (!front.fail || !front.depthFail || !front.pass || !front.func || !back.fail || !back.depthFail ||
                          !back.pass || !back.func))
    return fail("CreateDepthStencilState", "invalid stencil operation or comparison");
  auto* object = new D3D11DepthStencilState(gl, d);
  object->depthFunc_ = depthFunc;
  object->front_ = front;
  object->back_ = back;
  return d3d11Hand(object, state);
}

void D3D11DepthStencilState::apply(UINT stencilRef) const {
  setEnabled(GL_DEPTH_TEST, desc_.DepthEnable);
  // GL writes no depth while the depth test is off, so function and mask can keep their old values
  // for draws. The mask also governs depth clears, and after a state without depth testing it is
  // still the one set earlier.
  if (desc_.DepthEnable) {
    glDepthFunc(depthFunc_);
    glDepthMask(desc_.DepthWriteMask == D3D11_DEPTH_WRITE_MASK_ALL);
  }
  setEnabled(GL_STENCIL_TEST, desc_.StencilEnable);
  if (desc_.StencilEnable) {
    // Only the low 8 bits of the reference count, so 0x1FF is used as 0xFF. Both faces share the
    // reference and the masks, while functions and operations are set per face.
    const auto ref = static_cast<GLint>(stencilRef & 0xFF);
    glStencilFuncSeparate(GL_FRONT, front_.func, ref, desc_.StencilReadMask);
    glStencilFuncSeparate(GL_BACK, back_.func, ref, desc_.StencilReadMask);
    glStencilOpSeparate(GL_FRONT, front_.fail, front_.depthFail, front_.pass);
    glStencilOpSeparate(GL_BACK, back_.fail, back_.depthFail, back_.pass);
    glStencilMask(desc_.StencilWriteMask);
  }
}

// ---------------------------------------------------------------------------------------------

HRESULT D3D11SamplerState::create(const std::shared_ptr<GlDevice>& gl, const D3D11_SAMPLER_DESC* desc,
                                  ID3D11SamplerState** state) {
  if (state) *state = nullptr;
  if (!desc) return E_INVALIDARG;
  const D3D11_SAMPLER_DESC& d = *desc;
  // The filter is a bit field: 0x01 linear mip, 0x04 linear magnification, 0x10 linear
  // minification, 0x40 anisotropic, 0x80 comparison. Anisotropic filters also carry the three
  // linear bits, which makes 0x55.
  const UINT filter = d.Filter;
  const bool anisotropic = (filter & 0x55) == 0x55;
  const bool comparing = filter & 0x80;
  const GLenum u = addressMode(d.AddressU), v = addressMode(d.AddressV), w = addressMode(d.AddressW);
  // Bits outside 0xD5 are refused, which includes the minimum and maximum filters from 0x100 up,
  // as is the anisotropic bit without all three linear bits.
  if ((filter & ~0xD5u) != 0 || ((filter & 0x40) && !anisotropic)) return fail("CreateSamplerState", "unknown filter");
  if (!u || !v || !w) return fail("CreateSamplerState", "unknown address mode");
  // Other filters may carry any MaxAnisotropy, even 0, since it is not used for them.
  if (anisotropic && (d.MaxAnisotropy < 1 || d.MaxAnisotropy > 16)) return fail("CreateSamplerState", "MaxAnisotropy outside 1-16");
  if (comparing && !comparison(d.ComparisonFunc)) return fail("CreateSamplerState", "invalid comparison");
  // NaN needs its own test: comparisons with it are false, so MinLOD > MaxLOD would let it
  // through.
  if (std::isnan(d.MinLOD) || std::isnan(d.MaxLOD) || d.MinLOD > d.MaxLOD) return fail("CreateSamplerState", "invalid LOD range");

  gl->makeCurrent();
  auto* object = new D3D11SamplerState(gl, d);
  // A reference, so the name GL writes lands in the object and its destructor can delete it.
  GLuint& s = object->name_;
  glCreateSamplers(1, &s);
  // GL folds minification and mip filtering into one enum, so 0x14 becomes
  // GL_LINEAR_MIPMAP_NEAREST with GL_LINEAR magnification.
  const bool minLinear = filter & 0x10, magLinear = filter & 0x04, mipLinear = filter & 0x01;
  glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER,
                      minLinear ? (mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                : (mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST));
  glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_S, static_cast<GLint>(u));
  glSamplerParameteri(s, GL_TEXTURE_WRAP_T, static_cast<GLint>(v));
  glSamplerParameteri(s, GL_TEXTURE_WRAP_R, static_cast<GLint>(w));
  // Only anisotropic filters filter anisotropically, whatever MaxAnisotropy says.
  glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY, anisotropic ? static_cast<float>(d.MaxAnisotropy) : 1.0f);
  glSamplerParameterf(s, GL_TEXTURE_LOD_BIAS, d.MipLODBias);
  glSamplerParameterf(s, GL_TEXTURE_MIN_LOD, d.MinLOD);
  glSamplerParameterf(s, GL_TEXTURE_MAX_LOD, d.MaxLOD);
  glSamplerParameterfv(s, GL_TEXTURE_BORDER_COLOR, d.BorderColor);
  glSamplerParameteri(s, GL_TEXTURE_COMPARE_MODE, comparing ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
  if (comparing) glSamplerParameteri(s, GL_TEXTURE_COMPARE_FUNC, static_cast<GLint>(comparison(d.ComparisonFunc)));
  return d3d11Hand(object, state);
}

D3D11SamplerState::~D3D11SamplerState() {
  // Deletion acts on the current context, which need not be this device's when the last reference
  // goes.
  gl_->makeCurrent();
  glDeleteSamplers(1, &name_);
}
