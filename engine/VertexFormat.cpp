/*
 * Turns a zero-terminated list of vertex element codes into a Direct3D input layout.
 * completeDeclaration fills in missing formats, planVertexLayout then derives the element
 * descriptions, slot strides and stub shader text in one pass, and the VertexFormat constructor
 * compiles the stub and creates the layout from both. The declaration must be completed first,
 * because planning rejects an element whose format is still 0.
 */
#include "engine/VertexFormat.h"

#include "engine/Adapter.h"
#include "engine/Log.h"
#include "engine/ShaderCompile.h"

#include <iterator>
#include <memory>

namespace {

struct SemanticInfo {
  const char* name;  // null: not a semantic
  UINT index;
  std::uint32_t defaultFormat;  // 0: none
  const char* word;             // name and index as the stub shader writes them
};

// Indexed by the semantic bits of a code; five bits reach 0 to 31, so no lookup leaves the table.
// WORLD4 to WORLD7 have no default format, so a declaration must give them one.
constexpr SemanticInfo kSemantics[32] = {
    {nullptr, 0, 0, nullptr},
    {"POSITION", 0, 3, "POSITION"},
    {"NORMAL", 0, 3, "NORMAL"},
    {"TANGENT", 0, 3, "TANGENT"},
    {"BLENDINDICES", 0, 4, "BLENDINDICES"},
    {"BLENDWEIGHT", 0, 4, "BLENDWEIGHT"},
    {"BINORMAL", 0, 3, "BINORMAL"},
    {nullptr, 0, 0, nullptr},
    {"COLOR", 0, 7, "COLOR0"},
    {"COLOR", 1, 7, "COLOR1"},
    {"COLOR", 2, 7, "COLOR2"},
    {"COLOR", 3, 7, "COLOR3"},
    {nullptr, 0, 0, nullptr},
    {nullptr, 0, 0, nullptr},
    {nullptr, 0, 0, nullptr},
    {nullptr, 0, 0, nullptr},
    {"TEXCOORD", 0, 2, "TEXCOORD0"},
    {"TEXCOORD", 1, 2, "TEXCOORD1"},
    {"TEXCOORD", 2, 2, "TEXCOORD2"},
    {"TEXCOORD", 3, 2, "TEXCOORD3"},
    {"TEXCOORD", 4, 2, "TEXCOORD4"},
    {"TEXCOORD", 5, 2, "TEXCOORD5"},
    {"TEXCOORD", 6, 2, "TEXCOORD6"},
    {"TEXCOORD", 7, 2, "TEXCOORD7"},
    {"WORLD", 0, 4, "WORLD0"},
    {"WORLD", 1, 4, "WORLD1"},
    {"WORLD", 2, 4, "WORLD2"},
    {"WORLD", 3, 4, "WORLD3"},
    {"WORLD", 4, 0, "WORLD4"},
    {"WORLD", 5, 0, "WORLD5"},
    {"WORLD", 6, 0, "WORLD6"},
    {"WORLD", 7, 0, "WORLD7"},
};

struct ElementFormatInfo {
  DXGI_FORMAT format;
  UINT bytes;
  const char* stubType;
};

// Indexed by the format bits of a code, with row 0 as a filler. The stub type is what a shader
// sees after conversion: B8G8R8A8_UNORM takes 4 bytes in the buffer but reads as float4.
constexpr ElementFormatInfo kElementFormats[12] = {
    {DXGI_FORMAT_UNKNOWN, 0, nullptr},
    {DXGI_FORMAT_R32_FLOAT, 4, "float "},
    {DXGI_FORMAT_R32G32_FLOAT, 8, "float2 "},
    {DXGI_FORMAT_R32G32B32_FLOAT, 12, "float3 "},
    {DXGI_FORMAT_R32G32B32A32_FLOAT, 16, "float4 "},
    {DXGI_FORMAT_R16G16_FLOAT, 4, "float2 "},
    {DXGI_FORMAT_R16G16B16A16_FLOAT, 8, "float4 "},
    {DXGI_FORMAT_B8G8R8A8_UNORM, 4, "float4 "},
    {DXGI_FORMAT_R8G8B8A8_UINT, 4, "uint4 "},
    {DXGI_FORMAT_R16G16_SNORM, 4, "float2 "},
    {DXGI_FORMAT_R16G16B16A16_SNORM, 8, "float4 "},
    {DXGI_FORMAT_R32_UINT, 4, "uint "},
};

const SemanticInfo& semanticInfo(VertexElement code) {
  const SemanticInfo& info = kSemantics[semanticOf(code)];
  KX_CHECK(info.name != nullptr, "vertex semantic outside the table");
  return info;
}

const ElementFormatInfo& elementFormatInfo(VertexElement code) {
  const std::uint32_t format = formatOf(code);
  // The four format bits can hold up to 15, so 12 to 15 must be stopped as well as 0.
  KX_CHECK(format >= 1 && format < std::size(kElementFormats), "vertex element format outside 1-11");
  return kElementFormats[format];
}

}  // namespace

std::vector<VertexElement> completeDeclaration(const VertexElement* declaration) {
  std::vector<VertexElement> copy;
  for (const VertexElement* code = declaration; *code != 0; ++code) {
    // Tested before the element is added, so 32 elements pass and a 33rd fails; the terminator is
    // not counted.
    KX_CHECK(copy.size() < kMaxVertexElements, "vertex declaration longer than 32 elements");
    VertexElement element = *code;
    // A bare POSITION, code 1, has default 3 and becomes 0x30001. A semantic without a default
    // keeps format 0 and fails later in planVertexLayout.
    if (formatOf(element) == 0) element |= elementFormat(kSemantics[semanticOf(element)].defaultFormat);
    copy.push_back(element);
  }
  copy.push_back(0);
  return copy;
}

VertexLayoutPlan planVertexLayout(const std::vector<VertexElement>& declaration) {
  VertexLayoutPlan plan;
  plan.stubSource = "void main(\n";
  for (std::size_t e = 0; e < declaration.size() && declaration[e] != 0; ++e) {
    KX_CHECK(e < kMaxVertexElements, "vertex declaration longer than 32 elements");
    const VertexElement code = declaration[e];
    const SemanticInfo& semantic = semanticInfo(code);
    const ElementFormatInfo& format = elementFormatInfo(code);
    const std::uint32_t slot = slotOf(code);
    // The slot field has three bits, so 4 to 7 could be encoded but would index past strides.
    KX_CHECK(slot < 4, "vertex input slot outside 0-3");
    const bool perInstance = (code & kElementPerInstance) != 0;
    // The slot's stride so far is the element's offset, so elements are packed without gaps in
    // declaration order. POSITION, COLOR0 and TEXCOORD0 with default formats in slot 0 land at 0,
    // 12 and 16, and the stride ends at 24.
    plan.elements.push_back({semantic.name, semantic.index, format.format, slot, plan.strides[slot],
                             perInstance ? D3D11_INPUT_PER_INSTANCE_DATA : D3D11_INPUT_PER_VERTEX_DATA,
                             perInstance ? 1u : 0u});
    plan.strides[slot] += format.bytes;
    plan.stubSource += "  in ";
    plan.stubSource += format.stubType;
    // Each input ends in a comma, which the output parameter added after the loop relies on.
    plan.stubSource += " _" + std::to_string(e) + " : " + semantic.word + ",\n";
  }
  plan.stubSource += "  out float4 pos:SV_POSITION\n";
  plan.stubSource += "){ pos=0; }\n";
  return plan;
}

VertexFormat::VertexFormat(Adapter* owner, std::vector<VertexElement> completedDeclaration)
    : declaration(std::move(completedDeclaration)), adapter(owner) {
  const VertexLayoutPlan plan = planVertexLayout(declaration);
  for (int slot = 0; slot < 4; ++slot) strides[slot] = plan.strides[slot];
  // Only the stub's input signature matters. CreateInputLayout reads the bytecode during the call,
  // so the stub can go when the constructor ends.
  const std::unique_ptr<ShaderBlob> stub =
      compileShader(ShaderStageKind::Vertex, "vs_4_0", plan.stubSource.c_str(), "main");
  KX_CHECK(stub != nullptr, "vertex format stub shader did not compile");
  const HRESULT hr = adapter->device->CreateInputLayout(plan.elements.data(), static_cast<UINT>(plan.elements.size()),
                                                        stub->bytes.data(), stub->bytes.size(), inputLayout.put());
  KX_CHECK(SUCCEEDED(hr) && inputLayout, "input layout creation failed");
}

// Gives 0 for a slot no element uses.
UINT VertexFormat::slotStride(std::uint32_t slot) const {
  UINT stride = 0;
  for (VertexElement code : declaration)
    if (code != 0 && slotOf(code) == slot) stride += elementFormatInfo(code).bytes;
  return stride;
}
