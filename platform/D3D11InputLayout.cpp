/*
 * Builds a GL vertex array object from a D3D11 element list. create first checks the whole list,
 * turning each element into an Attribute and tracking per-slot state in arrays indexed by input
 * slot, and then checks that the vertex stage's inputs are all supplied. GL objects are made only
 * after these checks, so a rejected list leaves no vertex array behind. The slot number doubles as
 * the GL binding index.
 */
#include "platform/D3D11InputLayout.h"

#include "platform/GlFormat.h"
#include "platform/GlLog.h"

#include <array>
#include <vector>

namespace {

constexpr UINT kInputSlots = 16;

HRESULT fail(const char* problem, const char* semantic = "", UINT index = 0) {
  glLayerLog("CreateInputLayout: %s %s%u", problem, semantic, index);
  return E_INVALIDARG;
}

struct Attribute {
  GLuint location;
  const GlVertexFormat* format;
  UINT slot;
  UINT offset;
};

}  // namespace

HRESULT D3D11InputLayout::create(const std::shared_ptr<GlDevice>& gl, const D3D11_INPUT_ELEMENT_DESC* elements,
                                 UINT numElements, const void* bytecode, SIZE_T length, ID3D11InputLayout** layout) {
  if (layout) *layout = nullptr;
  if ((numElements > 0 && !elements) || numElements > D3D11_IA_VERTEX_INPUT_STRUCTURE_ELEMENT_COUNT)
    return fail("element list missing or longer than 32");
  std::vector<GlStageValue> inputs;
  if (!glVertexInputs(bytecode, length, &inputs)) return fail("the bytecode is not a valid vertex stage");

  std::array<UINT, kInputSlots> slotEnd{};
  std::array<int, kInputSlots> slotClass;
  // -1 marks a slot no element has used yet; it matches neither input class, so the divisor loop
  // at the end skips such slots.
  slotClass.fill(-1);
  std::array<UINT, kInputSlots> slotRate{};
  std::vector<Attribute> attributes;
  std::vector<GlSemantic> semantics;
  for (UINT i = 0; i < numElements; ++i) {
    const D3D11_INPUT_ELEMENT_DESC& e = elements[i];
    if (!e.SemanticName) return fail("element without a semantic name");
    GlSemantic semantic = glSplitSemantic(e.SemanticName);
    // An index found in the name adds to SemanticIndex, so later comparisons and lookups use one
    // combined number.
    semantic.index += e.SemanticIndex;
    const GlVertexFormat* format = glVertexFormat(e.Format);
    if (!format) return fail("unsupported element format for", semantic.name.c_str(), semantic.index);
    if (e.InputSlot >= kInputSlots) return fail("input slot beyond 15 for", semantic.name.c_str(), semantic.index);
    if (e.InputSlotClass > D3D11_INPUT_PER_INSTANCE_DATA ||
        (e.InputSlotClass == D3D11_INPUT_PER_VERTEX_DATA && e.InstanceDataStepRate != 0))
      return fail("invalid input classification for", semantic.name.c_str(), semantic.index);
    const int klass = static_cast<int>(e.InputSlotClass);
    // GL keeps one divisor per binding, so elements sharing a slot must agree on class and step
    // rate. The first element of a slot sets both.
    if ((slotClass[e.InputSlot] >= 0 && (slotClass[e.InputSlot] != klass || slotRate[e.InputSlot] != e.InstanceDataStepRate)))
      return fail("elements of one slot step differently, at", semantic.name.c_str(), semantic.index);
    slotClass[e.InputSlot] = klass;
    slotRate[e.InputSlot] = e.InstanceDataStepRate;
    for (const GlSemantic& seen : semantics)
      if (seen.name == semantic.name && seen.index == semantic.index) return fail("semantic given twice:", semantic.name.c_str(), semantic.index);
    semantics.push_back(semantic);
    // Appending continues where the previous element listed for the same slot ended: after a
    // 12-byte element at offset 0, the next one lands at 12. An explicit offset also moves that
    // end.
    const UINT offset = e.AlignedByteOffset == D3D11_APPEND_ALIGNED_ELEMENT ? slotEnd[e.InputSlot] : e.AlignedByteOffset;
    if (offset > 2048) return fail("element offset beyond 2048 for", semantic.name.c_str(), semantic.index);
    slotEnd[e.InputSlot] = offset + format->bytes;
    // Locations come from the device's table, not from this layout, which lets layouts and shaders
    // agree by semantic alone.
    const GLint location = gl->attributes.locate(semantic.name, semantic.index);
    if (location < 0) return fail("no attribute location left for", semantic.name.c_str(), semantic.index);
    attributes.push_back({static_cast<GLuint>(location), format, e.InputSlot, offset});
  }
  for (const GlStageValue& input : inputs) {
    // An input may span several locations with consecutive indices. One with index 2 and 3
    // locations needs elements for indices 2, 3 and 4.
    for (UINT k = 0; k < input.locations; ++k) {
      bool supplied = false;
      for (const GlSemantic& s : semantics) supplied = supplied || (s.name == input.semanticName && s.index == input.semanticIndex + k);
      if (!supplied) return fail("the vertex stage reads an input no element supplies:", input.semanticName.c_str(), input.semanticIndex + k);
    }
  }

  gl->makeCurrent();
  auto* object = new D3D11InputLayout(gl);
  GLuint vao = 0;
  glCreateVertexArrays(1, &vao);
  object->vertexArray_ = vao;
  for (const Attribute& a : attributes) {
    glEnableVertexArrayAttrib(vao, a.location);
    if (a.format->integer)
      glVertexArrayAttribIFormat(vao, a.location, a.format->size, a.format->type, a.offset);
    else
      glVertexArrayAttribFormat(vao, a.location, a.format->size, a.format->type, a.format->normalized, a.offset);
    glVertexArrayAttribBinding(vao, a.location, a.slot);
  }
  for (UINT slot = 0; slot < kInputSlots; ++slot) {
    // A per-instance step rate of 0 repeats the first element for every instance.
    if (slotClass[slot] == D3D11_INPUT_PER_INSTANCE_DATA)
      glVertexArrayBindingDivisor(vao, slot, slotRate[slot] == 0 ? 0xFFFFFFFFu : slotRate[slot]);
  }
  return d3d11Hand(object, layout);
}

D3D11InputLayout::~D3D11InputLayout() {
  // Deleting a vertex array needs the GL context it was created in.
  gl_->makeCurrent();
  glDeleteVertexArrays(1, &vertexArray_);
}
