// Reflection of compiled stages: constant-buffer layout in Direct3D's terms, bind points as
// register numbers, signatures, and blobs that are not what they claim.

#include "platform/D3DCompiler.h"
#include "tests/platform/CompileTestSupport.h"

#include <gtest/gtest.h>
#include <spirv-tools/libspirv.hpp>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Compiles small shaders, reflects the code and compares the answers with Direct3D's layout rules.
// buffersOf and signatureOf copy what the reflection interface reports into plain structs, whose
// equality and stream operators let gtest compare whole lists and print the differences. The same
// two helpers also serve the damaged-blob tests: reflectAndWalk runs them over each blob that is
// accepted, so that bad data is followed through the interface and not just through the opening
// call.
struct VariableLayout {
  std::string name;
  UINT offset;
  UINT size;
};

// size covers the whole buffer in full 16-byte registers, so it can be larger than the end of the
// last variable. bindPoint is the register number N of bN, not the position in the list.
struct BufferLayout {
  std::string name;
  UINT bindPoint;
  UINT size;
  std::vector<VariableLayout> variables;
};

// Exact match of name, offset and size; vector comparison in the tests relies on it. The operators
// must stay in this namespace so that gtest finds them by argument-dependent lookup.
bool operator==(const VariableLayout& a, const VariableLayout& b) {
  return a.name == b.name && a.offset == b.offset && a.size == b.size;
}
bool operator==(const BufferLayout& a, const BufferLayout& b) {
  return a.name == b.name && a.bindPoint == b.bindPoint && a.size == b.size && a.variables == b.variables;
}
// Prints name, offset and size, such as gTime@76+4.
std::ostream& operator<<(std::ostream& out, const VariableLayout& v) {
  return out << v.name << "@" << v.offset << "+" << v.size;
}
std::ostream& operator<<(std::ostream& out, const BufferLayout& b) {
  out << b.name << " b" << b.bindPoint << " size " << b.size << " {";
  for (const auto& v : b.variables) out << " " << v;
  return out << " }";
}

// Every constant buffer as the engine reads it: the description, the bind point looked up by
// name, and each variable's description.
std::vector<BufferLayout> buffersOf(ID3D11ShaderReflection* reflection) {
  // Checks are expectations, not assertions, since the function returns a value and gtest's fatal
  // checks work only in functions returning void.
  D3D11_SHADER_DESC shader{};
  EXPECT_EQ(reflection->GetDesc(&shader), S_OK);
  std::vector<BufferLayout> buffers;
  for (UINT i = 0; i < shader.ConstantBuffers; ++i) {
    ID3D11ShaderReflectionConstantBuffer* buffer = reflection->GetConstantBufferByIndex(i);
    D3D11_SHADER_BUFFER_DESC desc{};
    EXPECT_EQ(buffer->GetDesc(&desc), S_OK);
    D3D11_SHADER_INPUT_BIND_DESC bind{};
    // Looks the buffer up a second time by the name just reported, so the list of buffers and the
    // list of bindings have to agree.
    EXPECT_EQ(reflection->GetResourceBindingDescByName(desc.Name, &bind), S_OK);
    EXPECT_EQ(bind.Type, D3D_SIT_CBUFFER);
    BufferLayout layout{desc.Name, bind.BindPoint, desc.Size, {}};
    for (UINT j = 0; j < desc.Variables; ++j) {
      ID3D11ShaderReflectionVariable* variable = buffer->GetVariableByIndex(j);
      D3D11_SHADER_VARIABLE_DESC v{};
      EXPECT_EQ(variable->GetDesc(&v), S_OK);
      // The variable has to lead back to the same object it came from, not to an equal one.
      EXPECT_EQ(variable->GetBuffer(), buffer);
      // Names are copied into std::string here, so the layouts stay usable after the reflection
      // object is gone.
      layout.variables.push_back({v.Name, v.StartOffset, v.Size});
    }
    buffers.push_back(layout);
  }
  return buffers;
}

// Compiles and reflects in one step. Without code or reflection the list is empty, which the
// callers' count or comparison then rejects; the reflection object is released before the result
// is used.
std::vector<BufferLayout> buffersOf(const char* source, const char* entry, const char* profile) {
  const std::vector<uint8_t> code = compileOk(source, entry, profile);
  if (code.empty()) return {};
  ReflectionPtr reflection = reflect(code);
  return reflection ? buffersOf(reflection.get()) : std::vector<BufferLayout>{};
}

// Both stages use part of each buffer: the vertex stage never reads gTime, the pixel stage reads
// only gTime from PerFrame, and each reads a single element of gPositions. Register b1 is left
// empty on purpose.
constexpr const char* kLightPass = R"(
cbuffer PerFrame : register(b0) { float4x4 gWorldViewProj; float3 gEyePos; float gTime; };
cbuffer Tables : register(b2) { float4 gPositions[5]; };
struct VSOut { float4 pos : SV_Position; float3 eye : TEXCOORD0; };
VSOut mainVS(float3 pos : POSITION) {
  VSOut o;
  o.pos = mul(float4(pos, 1), gWorldViewProj) + gPositions[1];
  o.eye = gEyePos;
  return o;
}
float4 mainPS(VSOut i) : SV_Target { return float4(i.eye * gTime, 1) + gPositions[4]; }
)";

TEST(D3DReflect, VertexAndPixelStagesBothReportTheirBufferAtB0) {
  const std::vector<BufferLayout> vertex = buffersOf(kLightPass, "mainVS", "vs_5_0");
  const std::vector<BufferLayout> pixel = buffersOf(kLightPass, "mainPS", "ps_5_0");
  // The matrix fills bytes 0 to 63, gEyePos takes 64 to 75, and gTime fits into the rest of that
  // register at 76, ending at 80. Variables a stage does not read must be listed all the same.
  const BufferLayout perFrame{"PerFrame", 0, 80, {{"gWorldViewProj", 0, 64}, {"gEyePos", 64, 12}, {"gTime", 76, 4}}};
  // Five float4 elements make 5 * 16 = 80 bytes, although each stage touches only one of them.
  const BufferLayout tables{"Tables", 2, 80, {{"gPositions", 0, 80}}};
  EXPECT_EQ(vertex, (std::vector<BufferLayout>{perFrame, tables}));
  EXPECT_EQ(pixel, (std::vector<BufferLayout>{perFrame, tables}));
}

TEST(D3DReflect, BuffersAtB0AndB2OnlyLeaveTheOtherPointsFree) {
  const std::vector<BufferLayout> buffers = buffersOf(kLightPass, "mainVS", "vs_5_0");
  ASSERT_EQ(buffers.size(), 2u);
  EXPECT_EQ(buffers[0].bindPoint, 0u);
  // The second buffer has index 1 but register 2: callers have to bind by bindPoint and not by
  // position in the list.
  EXPECT_EQ(buffers[1].bindPoint, 2u);
}

TEST(D3DReflect, UnusedBufferIsNotReported) {
  // The unused buffer has the lower register, so wrongly keeping it would change both the count
  // and the register found.
  const char* source = R"(
    cbuffer Used : register(b1) { float4 gColor; };
    cbuffer Unused : register(b0) { float4 gOther; };
    float4 main() : SV_Target { return gColor; })";
  const std::vector<BufferLayout> buffers = buffersOf(source, "main", "ps_5_0");
  ASSERT_EQ(buffers.size(), 1u);
  EXPECT_EQ(buffers[0].name, "Used");
  EXPECT_EQ(buffers[0].bindPoint, 1u);
}

TEST(D3DReflect, GlobalsOutsideABufferFormTheGlobalsBuffer) {
  const std::vector<BufferLayout> buffers =
      buffersOf("float4 gTint;\nfloat gFade;\nfloat4 main() : SV_Target { return gTint * gFade; }", "main", "ps_5_0");
  // gTint ends at 16 and gFade at 20, and the buffer size is rounded up to full registers, which
  // gives 32.
  EXPECT_EQ(buffers, (std::vector<BufferLayout>{{"$Globals", 0, 32, {{"gTint", 0, 16}, {"gFade", 16, 4}}}}));
}

struct SizeCase {
  const char* declaration;  // declares "a"
  UINT size;                // Direct3D's size: no padding after the last register's used part
};

// Runs one buffer layout per declaration in the table below.
class VariableSize : public testing::TestWithParam<SizeCase> {};

// "a" comes first; the used float4 after it starts at the next register.
TEST_P(VariableSize, IsDirect3DsAndTheNextVariableStartsOnARegister) {
  // Builds a buffer holding the declaration followed by gUse. Only gUse is read, which keeps the
  // buffer in the code while "a" itself stays unused. The struct S is always declared but matters
  // only to the last two rows.
  const std::string source = std::string("struct S { float3 p; float w; float2 uv; };\ncbuffer B : register(b0) { ") +
                             GetParam().declaration + " float4 gUse; };\nfloat4 main() : SV_Target { return gUse; }\n";
  const std::vector<BufferLayout> buffers = buffersOf(source.c_str(), "main", "ps_5_0");
  ASSERT_EQ(buffers.size(), 1u);
  // Rounds up to the next multiple of 16: a size of 44 gives 59 / 16 = 3 registers, so 48, while
  // 64 stays 64.
  const UINT next = (GetParam().size + 15) / 16 * 16;
  EXPECT_EQ(buffers[0].variables,
            (std::vector<VariableLayout>{{"a", 0, GetParam().size}, {"gUse", next, 16}}));
  // gUse is one register long and comes last, so it ends the buffer without further padding.
  EXPECT_EQ(buffers[0].size, next + 16);
}

// Matrices and arrays start each column or element on a new register, and only the last one counts
// by its used bytes. float3x3 is 2 * 16 + 12 = 44, int2 a[12] is 11 * 16 + 8 = 184, and row_major
// float4x3 has four rows, 3 * 16 + 12 = 60, against three full columns, 48, without row_major. S
// is 16 + 8 = 24, and two of them 32 + 24 = 56.
INSTANTIATE_TEST_SUITE_P(
    Declarations, VariableSize,
    testing::Values(SizeCase{"float a;", 4}, SizeCase{"float2 a;", 8}, SizeCase{"float3 a;", 12},
                    SizeCase{"float4 a;", 16}, SizeCase{"int a;", 4}, SizeCase{"float4x4 a;", 64},
                    SizeCase{"row_major float4x4 a;", 64}, SizeCase{"float3x3 a;", 44},
                    SizeCase{"float4x3 a;", 48}, SizeCase{"row_major float4x3 a;", 60},
                    SizeCase{"float4 a[14];", 224}, SizeCase{"float4 a[5];", 80}, SizeCase{"float a[3];", 36},
                    SizeCase{"int4 a[64];", 1024}, SizeCase{"int2 a[12];", 184}, SizeCase{"float4x4 a[2];", 128},
                    SizeCase{"S a;", 24}, SizeCase{"S a[2];", 56}),
    [](const testing::TestParamInfo<SizeCase>& info) {
      // The index keeps the names unique once the punctuation is replaced: "float4 a[5];" becomes
      // 11_float4_a_5__.
      std::string name = std::to_string(info.index) + "_" + info.param.declaration;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(D3DReflect, TexturesAndSamplersReportRegisterNumbers) {
  // Registers are out of order and have gaps, so a reflection that counted resources instead of
  // reading their registers would give wrong numbers.
  const char* source = R"(
    cbuffer Light : register(b5) { float4 gColor; };
    Texture2D gAlbedo : register(t3);
    TextureCube gSky : register(t7);
    Texture2D gUnused : register(t1);
    SamplerState gPoint : register(s1);
    SamplerState gLinear : register(s0);
    float4 main(float4 pos : SV_Position, float3 dir : TEXCOORD0) : SV_Target {
      return gAlbedo.Sample(gPoint, dir.xy) + gSky.Sample(gLinear, dir) * gColor;
    })";
  const std::vector<uint8_t> code = compileOk(source, "main", "ps_5_0");
  ReflectionPtr reflection = reflect(code);
  ASSERT_TRUE(reflection);
  struct Expected {
    const char* name;
    D3D_SHADER_INPUT_TYPE type;
    UINT bindPoint;
  };
  // The expected numbers are those written in the source: in the blob gAlbedo sits at binding 16 +
  // 3 = 19 and gPoint at 32 + 1 = 33, so reflection has to take the shift off again.
  for (const Expected& e : {Expected{"gAlbedo", D3D_SIT_TEXTURE, 3}, Expected{"gSky", D3D_SIT_TEXTURE, 7},
                            Expected{"gPoint", D3D_SIT_SAMPLER, 1}, Expected{"gLinear", D3D_SIT_SAMPLER, 0},
                            Expected{"Light", D3D_SIT_CBUFFER, 5}}) {
    D3D11_SHADER_INPUT_BIND_DESC bind{};
    ASSERT_EQ(reflection->GetResourceBindingDescByName(e.name, &bind), S_OK) << e.name;
    EXPECT_STREQ(bind.Name, e.name);
    EXPECT_EQ(bind.Type, e.type) << e.name;
    EXPECT_EQ(bind.BindPoint, e.bindPoint) << e.name;
    EXPECT_EQ(bind.BindCount, 1u) << e.name;
  }
  D3D11_SHADER_INPUT_BIND_DESC bind{};
  // A texture that is declared but never sampled has no binding, so its name is unknown here.
  EXPECT_EQ(reflection->GetResourceBindingDescByName("gUnused", &bind), E_INVALIDARG);
  D3D11_SHADER_DESC desc{};
  ASSERT_EQ(reflection->GetDesc(&desc), S_OK);
  // Two textures, two samplers and the constant buffer; gUnused is not counted.
  EXPECT_EQ(desc.BoundResources, 5u);
  EXPECT_EQ(desc.ConstantBuffers, 1u);
  EXPECT_EQ(D3D11_SHVER_GET_TYPE(desc.Version), D3D11_SHVER_PIXEL_SHADER);
  for (UINT i = 0; i < desc.BoundResources; ++i) EXPECT_EQ(reflection->GetResourceBindingDesc(i, &bind), S_OK);
  // Valid indices end at BoundResources - 1, and the count itself has to be refused.
  EXPECT_EQ(reflection->GetResourceBindingDesc(desc.BoundResources, &bind), E_INVALIDARG);
}

// The fields of a signature entry that the tests compare. mask has one bit per component used, x
// being the lowest: 0x3 is xy and 0x7 is xyz.
struct Parameter {
  std::string name;
  UINT index;
  D3D_NAME systemValue;
  D3D_REGISTER_COMPONENT_TYPE type;
  BYTE mask;
};
bool operator==(const Parameter& a, const Parameter& b) {
  return a.name == b.name && a.index == b.index && a.systemValue == b.systemValue && a.type == b.type &&
         a.mask == b.mask;
}
std::ostream& operator<<(std::ostream& out, const Parameter& p) {
  // mask is a byte type, which a stream would print as a character; the cast makes it a number.
  return out << p.name << p.index << " sv " << p.systemValue << " type " << p.type << " mask " << int(p.mask);
}

// Reads the input signature when inputs is true and the output signature otherwise, in the order
// the interface lists them. Each call also asks for the entry just past the end, so every test
// using it checks that bound as well.
std::vector<Parameter> signatureOf(ID3D11ShaderReflection* reflection, bool inputs) {
  D3D11_SHADER_DESC desc{};
  EXPECT_EQ(reflection->GetDesc(&desc), S_OK);
  std::vector<Parameter> out;
  const UINT count = inputs ? desc.InputParameters : desc.OutputParameters;
  for (UINT i = 0; i < count; ++i) {
    D3D11_SIGNATURE_PARAMETER_DESC p{};
    EXPECT_EQ(inputs ? reflection->GetInputParameterDesc(i, &p) : reflection->GetOutputParameterDesc(i, &p), S_OK);
    out.push_back({p.SemanticName, p.SemanticIndex, p.SystemValueType, p.ComponentType, p.Mask});
  }
  D3D11_SIGNATURE_PARAMETER_DESC past{};
  EXPECT_EQ(inputs ? reflection->GetInputParameterDesc(count, &past) : reflection->GetOutputParameterDesc(count, &past),
            E_INVALIDARG);
  return out;
}

TEST(D3DReflect, VertexSignatureNamesSemanticsWithTheirIndices) {
  // Every input feeds into an output, so none can be missing from the signature for being unused.
  const char* source = R"(
    struct VSIn {
      float3 pos : POSITION;
      float3 normal : NORMAL;
      float2 uv : TEXCOORD0;
      float4x4 world : WORLD;
      float4 color : COLOR0;
      uint id : SV_VertexID;
    };
    struct VSOut { float4 pos : SV_Position; float2 uv : TEXCOORD3; };
    VSOut main(VSIn i) {
      VSOut o;
      o.pos = mul(float4(i.pos + i.normal, 1), i.world) * i.color + i.id;
      o.uv = i.uv;
      return o;
    })";
  const std::vector<uint8_t> code = compileOk(source, "main", "vs_5_0");
  ReflectionPtr reflection = reflect(code);
  ASSERT_TRUE(reflection);
  constexpr auto F = D3D_REGISTER_COMPONENT_FLOAT32;
  // Order matters in this comparison: ordinary semantics come first in declaration order and
  // system values last. The float4x4 takes four entries, WORLD 0 to 3, each with a full mask. A
  // semantic written without a number has index 0, and SV_VertexID is reported in capitals.
  EXPECT_EQ(signatureOf(reflection.get(), true),
            (std::vector<Parameter>{{"POSITION", 0, D3D_NAME_UNDEFINED, F, 0x7},
                                    {"NORMAL", 0, D3D_NAME_UNDEFINED, F, 0x7},
                                    {"TEXCOORD", 0, D3D_NAME_UNDEFINED, F, 0x3},
                                    {"WORLD", 0, D3D_NAME_UNDEFINED, F, 0xf},
                                    {"WORLD", 1, D3D_NAME_UNDEFINED, F, 0xf},
                                    {"WORLD", 2, D3D_NAME_UNDEFINED, F, 0xf},
                                    {"WORLD", 3, D3D_NAME_UNDEFINED, F, 0xf},
                                    {"COLOR", 0, D3D_NAME_UNDEFINED, F, 0xf},
                                    {"SV_VERTEXID", 0, D3D_NAME_VERTEX_ID, D3D_REGISTER_COMPONENT_UINT32, 0x1}}));
  // The position is declared first but listed after TEXCOORD, as system values follow the others
  // for outputs too.
  EXPECT_EQ(signatureOf(reflection.get(), false),
            (std::vector<Parameter>{{"TEXCOORD", 3, D3D_NAME_UNDEFINED, F, 0x3},
                                    {"SV_POSITION", 0, D3D_NAME_POSITION, F, 0xf}}));
}

TEST(D3DReflect, PixelOutputsAreTargetsAndGeometryInputsArePerVertex) {
  const char* pixel = R"(
    struct Targets { float4 a : SV_Target0; float4 b : SV_Target1; float2 c : SV_Target3; };
    Targets main(float4 pos : SV_Position) { Targets t; t.a = pos; t.b = pos; t.c = pos.xy; return t; })";
  ReflectionPtr reflection = reflect(compileOk(pixel, "main", "ps_5_0"));
  ASSERT_TRUE(reflection);
  constexpr auto F = D3D_REGISTER_COMPONENT_FLOAT32;
  // The index is the number in the semantic and not the place in the list: the third output is
  // target 3, with nothing reported for target 2.
  EXPECT_EQ(signatureOf(reflection.get(), false),
            (std::vector<Parameter>{{"SV_TARGET", 0, D3D_NAME_TARGET, F, 0xf},
                                    {"SV_TARGET", 1, D3D_NAME_TARGET, F, 0xf},
                                    {"SV_TARGET", 3, D3D_NAME_TARGET, F, 0x3}}));

  const char* geometry = R"(
    struct V { float4 pos : SV_Position; float2 size : TEXCOORD1; };
    [maxvertexcount(1)]
    void main(point V input[1], inout PointStream<V> stream) { stream.Append(input[0]); })";
  reflection = reflect(compileOk(geometry, "main", "gs_5_0"));
  ASSERT_TRUE(reflection);
  // The input is an array with one element per vertex of the primitive, but the signature
  // describes a single vertex: each member appears once with its own width, and the array leaves
  // no trace in it.
  EXPECT_EQ(signatureOf(reflection.get(), true),
            (std::vector<Parameter>{{"TEXCOORD", 1, D3D_NAME_UNDEFINED, F, 0x3},
                                    {"SV_POSITION", 0, D3D_NAME_POSITION, F, 0xf}}));
}

TEST(D3DReflect, MissingBuffersAndVariablesGiveObjectsWhoseDescriptionFails) {
  ReflectionPtr reflection = reflect(compileOk(kLightPass, "mainPS", "ps_5_0"));
  ASSERT_TRUE(reflection);
  D3D11_SHADER_BUFFER_DESC buffer{};
  // Index 2 is the first one past the two buffers of this shader. A failed lookup returns an
  // object and never null, so callers may chain calls and need to test only the final GetDesc.
  for (ID3D11ShaderReflectionConstantBuffer* missing :
       {reflection->GetConstantBufferByIndex(2), reflection->GetConstantBufferByName("Nope"),
        reflection->GetConstantBufferByName(nullptr)}) {
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetDesc(&buffer), E_FAIL);
    D3D11_SHADER_VARIABLE_DESC variable{};
    // The chain goes on one level further: a missing buffer also returns a variable object that
    // can be called and whose description fails.
    EXPECT_EQ(missing->GetVariableByIndex(0)->GetDesc(&variable), E_FAIL);
  }
  ID3D11ShaderReflectionConstantBuffer* perFrame = reflection->GetConstantBufferByName("PerFrame");
  ASSERT_EQ(perFrame->GetDesc(&buffer), S_OK);
  D3D11_SHADER_VARIABLE_DESC variable{};
  EXPECT_EQ(perFrame->GetVariableByName("gTime")->GetDesc(&variable), S_OK);
  EXPECT_EQ(variable.StartOffset, 76u);
  EXPECT_EQ(perFrame->GetVariableByName("gtime")->GetDesc(&variable), E_FAIL) << "names are case-sensitive";
  // PerFrame has three variables, so 3 is the first index out of range.
  EXPECT_EQ(perFrame->GetVariableByIndex(3)->GetDesc(&variable), E_FAIL);
}

TEST(D3DReflect, OnlyTheShaderReflectionInterfaceIsOffered) {
  const std::vector<uint8_t> code = compileOk(kLightPass, "mainPS", "ps_5_0");
  // Starts as a non-null value, so finding null afterwards proves that the failing call cleared
  // it.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(D3DReflect(code.data(), code.size(), IID_ID3D10Blob, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(D3DReflect(code.data(), code.size(), IID_ID3D11ShaderReflection, nullptr), E_INVALIDARG);
  ReflectionPtr reflection = reflect(code);
  ASSERT_TRUE(reflection);
  void* same = nullptr;
  EXPECT_EQ(reflection->QueryInterface(IID_IUnknown, &same), S_OK);
  EXPECT_EQ(same, reflection.get());
  // Gives back the reference that QueryInterface added; the one held by reflection is released
  // separately.
  reflection->Release();
}

// Reflects bytes that may be anything; when accepted, walks everything the interface offers.
HRESULT reflectAndWalk(const std::vector<uint8_t>& bytes) {
  // Returns the result code so that callers can decide which ones they accept. On failure the out
  // pointer must be null, and on success the object goes to the smart pointer at once.
  void* object = nullptr;
  const HRESULT result = D3DReflect(bytes.empty() ? nullptr : bytes.data(), bytes.size(), IID_ID3D11ShaderReflection, &object);
  if (FAILED(result)) {
    EXPECT_EQ(object, nullptr);
    return result;
  }
  ReflectionPtr reflection(static_cast<ID3D11ShaderReflection*>(object));
  // The returned lists are dropped. The calls are made for the checks inside them and to make the
  // reflection touch everything it took from the blob.
  buffersOf(reflection.get());
  signatureOf(reflection.get(), true);
  signatureOf(reflection.get(), false);
  return result;
}

// Reads word i, counted in words and not bytes. The caller must keep i below size / 4, as nothing
// is checked here.
uint32_t wordAt(const std::vector<uint8_t>& bytes, size_t i) {
  uint32_t w;
  std::memcpy(&w, bytes.data() + i * 4, 4);
  return w;
}
void setWord(std::vector<uint8_t>& bytes, size_t i, uint32_t w) { std::memcpy(bytes.data() + i * 4, &w, 4); }

TEST(D3DReflect, MalformedBlobsAreRejected) {
  const std::vector<uint8_t> good = compileOk(kLightPass, "mainVS", "vs_5_0");
  ASSERT_GT(good.size(), 64u);
  // The untouched blob has to pass first; otherwise the rejections below would prove nothing about
  // the damage.
  EXPECT_EQ(reflectAndWalk(good), S_OK);

  std::vector<std::vector<uint8_t>> bad;
  // From here on each entry breaks one thing. The position in this list is the number printed as
  // "case" on failure, starting with the empty blob as case 0.
  bad.push_back({});
  bad.push_back({0x03, 0x02, 0x23});
  bad.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 20));  // header only
  bad.push_back(std::vector<uint8_t>(good.begin(), good.end() - 1));     // not whole words
  bad.push_back(good);
  setWord(bad.back(), 0, 0x03022307);  // byte-swapped magic
  bad.push_back(good);
  // Keeps the opcode in the low 16 bits and clears the length in the high 16. Word 5 is the first
  // one after the five header words.
  setWord(bad.back(), 5, wordAt(good, 5) & 0xFFFF);  // first instruction of zero words
  bad.push_back(good);
  setWord(bad.back(), 5, 0xFFFF0000u | (wordAt(good, 5) & 0xFFFF));  // instruction past the end
  // The tag of a Direct3D bytecode container followed by zeros: 24 bytes, so size and alignment
  // are fine and only the magic number is wrong.
  bad.push_back({'D', 'X', 'B', 'C', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_EQ(reflectAndWalk(bad[i]), E_INVALIDARG) << "case " << i;
}

// Every truncation and a spread of corrupted words: never a crash or an out-of-bounds read,
// and nothing but acceptance or E_INVALIDARG.
TEST(D3DReflect, DamagedBlobsNeverCrash) {
  const std::vector<uint8_t> good = compileOk(kLightPass, "mainPS", "ps_5_0");
  ASSERT_FALSE(good.empty());
  // Cuts at every word boundary and stops short of the full size, so each prefix is incomplete and
  // has to be refused, even where the cut falls exactly between two instructions.
  for (size_t size = 0; size < good.size(); size += 4) {
    const HRESULT result = reflectAndWalk(std::vector<uint8_t>(good.begin(), good.begin() + size));
    EXPECT_EQ(result, E_INVALIDARG) << "truncated to " << size;
  }
  // Values at the edges of signed and unsigned ranges. Read as an instruction's first word they
  // also cover a length of 65535, a length of zero, and a well-formed one-word instruction.
  const uint32_t patterns[] = {0xFFFFFFFFu, 0x00000000u, 0x7FFFFFFFu, 0x00010000u, 0x80000001u};
  // Starts at 1 because word 0 is the magic number, which the test above already covers.
  for (size_t word = 1; word < good.size() / 4; ++word) {
    for (uint32_t pattern : patterns) {
      // A fresh copy for each pattern, so that exactly one word differs from the good blob.
      std::vector<uint8_t> damaged = good;
      setWord(damaged, word, pattern);
      const HRESULT result = reflectAndWalk(damaged);
      // Some changes leave a usable module, so success is allowed too; reflectAndWalk has then
      // already walked the result.
      EXPECT_TRUE(result == S_OK || result == E_INVALIDARG) << "word " << word;
    }
  }
}

// A valid module whose used constant buffer holds an array nested hundreds of levels deep.
TEST(D3DReflect, DeeplyNestedTypesAreRefusedNotFollowed) {
  constexpr int kDepth = 500;
  std::string text =
      "OpCapability Shader\nOpMemoryModel Logical GLSL450\nOpEntryPoint Fragment %main \"main\"\n"
      "OpExecutionMode %main OriginUpperLeft\nOpDecorate %block Block\nOpMemberDecorate %block 0 Offset 0\n"
      "OpDecorate %buffer DescriptorSet 0\nOpDecorate %buffer Binding 0\n";
  // Decorations need a loop of their own because SPIR-V requires them all before the first type
  // definition.
  for (int i = 0; i < kDepth; ++i) text += "OpDecorate %a" + std::to_string(i) + " ArrayStride 16\n";
  text += "%void = OpTypeVoid\n%fn = OpTypeFunction %void\n%float = OpTypeFloat 32\n%uint = OpTypeInt 32 0\n"
          "%one = OpConstant %uint 1\n";
  // Wraps the previous type in a one-element array on each pass: %a0 holds %float, %a1 holds %a0,
  // and so on up to %a499, which becomes the block's only member. Code that follows types by
  // recursion would go 500 calls deep.
  std::string previous = "%float";
  for (int i = 0; i < kDepth; ++i) {
    const std::string name = "%a" + std::to_string(i);
    text += name + " = OpTypeArray " + previous + " %one\n";
    previous = name;
  }
  // The load of %buffer is what makes the buffer count as used; an unused one would not be
  // reported, and its type might never be looked at.
  text += "%block = OpTypeStruct " + previous +
          "\n%pointer = OpTypePointer Uniform %block\n%buffer = OpVariable %pointer Uniform\n"
          "%main = OpFunction %void None %fn\n%entry = OpLabel\n%value = OpLoad %block %buffer\nOpReturn\n"
          "OpFunctionEnd\n";
  std::vector<uint32_t> words;
  // Only assembles the text into words. A failure here means a mistake in the text above, so the
  // test stops before blaming reflection.
  ASSERT_TRUE(spvtools::SpirvTools(SPV_ENV_UNIVERSAL_1_0).Assemble(text, &words));
  std::vector<uint8_t> bytes(words.size() * 4);
  std::memcpy(bytes.data(), words.data(), bytes.size());
  // Depth alone has to cause the refusal, with the same error as for a malformed blob.
  EXPECT_EQ(reflectAndWalk(bytes), E_INVALIDARG);
}

}  // namespace
