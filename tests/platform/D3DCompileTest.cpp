// HLSL compilation: profiles and stages, the blob's binding and semantic conventions,
// diagnostics, includes and macros; reading a blob's stage.

#include "platform/D3DCompiler.h"
#include "platform/HlslDiagnostics.h"
#include "platform/ShaderBytecode.h"
#include "tests/platform/CompileTestSupport.h"

#include <gtest/gtest.h>
#include <spirv_cross/spirv_cross.hpp>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

namespace {

namespace fs = std::filesystem;
using shader_bytecode::Stage;

// One source with an entry point for each stage, so a test picks a stage by entry and profile
// alone. The vertex output is a plain POSITION because the hull, domain and geometry entries read
// it as ordinary data. The geometry entry appends the same point three times, enough for one
// complete strip.
constexpr const char* kAllStages = R"(
struct VSOut { float4 pos : POSITION; };
struct PatchOut { float edges[3] : SV_TessFactor; float inside : SV_InsideTessFactor; };
struct GSOut { float4 pos : SV_Position; };

VSOut mainVS(float4 pos : POSITION) { VSOut o; o.pos = pos; return o; }

PatchOut patchConstants(InputPatch<VSOut, 3> patch) {
  PatchOut c;
  c.edges[0] = c.edges[1] = c.edges[2] = 1;
  c.inside = 1;
  return c;
}

[domain("tri")] [partitioning("integer")] [outputtopology("triangle_cw")]
[outputcontrolpoints(3)] [patchconstantfunc("patchConstants")]
VSOut mainHS(InputPatch<VSOut, 3> patch, uint i : SV_OutputControlPointID) { return patch[i]; }

[domain("tri")]
float4 mainDS(PatchOut c, float3 bary : SV_DomainLocation, const OutputPatch<VSOut, 3> patch) : SV_Position {
  return patch[0].pos * bary.x + patch[1].pos * bary.y + patch[2].pos * bary.z;
}

[maxvertexcount(3)]
void mainGS(point VSOut input[1], inout TriangleStream<GSOut> stream) {
  GSOut o;
  o.pos = input[0].pos;
  stream.Append(o);
  stream.Append(o);
  stream.Append(o);
  stream.RestartStrip();
}

float4 mainPS(GSOut i) : SV_Target { return i.pos; }

RWBuffer<float> outData : register(u0);
[numthreads(4, 1, 1)]
void mainCS(uint3 id : SV_DispatchThreadID) { outData[id.x] = id.x; }
)";

// An entry point of kAllStages, the profile to compile it with and the stage that must be read
// back from the blob.
struct ProfileCase {
  const char* entry;
  const char* profile;
  Stage stage;
};

class CompileProfile : public testing::TestWithParam<ProfileCase> {};

// Follows a blob from the compiler to the reader: the stage is not taken from the profile again
// but found by stageOf in the bytecode itself.
TEST_P(CompileProfile, GivesOneEntryPointOfTheProfilesStage) {
  const ProfileCase& c = GetParam();
  const CompileOutcome outcome = compileHlsl(kAllStages, c.entry, c.profile);
  ASSERT_EQ(outcome.result, S_OK) << outcome.diagnostics;
  ASSERT_TRUE(outcome.hasCode);
  EXPECT_TRUE(shader_bytecode::isValid(outcome.code.data(), outcome.code.size()));
  EXPECT_EQ(shader_bytecode::stageOf(outcome.code.data(), outcome.code.size()), c.stage);
  uint32_t version = 0;
  // The version is the second word of a SPIR-V header, with the major number in bits 16 to 23 and
  // the minor in bits 8 to 15. It is copied out because the code is held as bytes.
  std::memcpy(&version, outcome.code.data() + 4, 4);
  EXPECT_EQ(version, 0x00010000u) << "SPIR-V 1.0";
}

// The vertex entry runs under two profiles, so the test name joins entry and profile, as in
// mainVS_vs_4_0; the entry alone would give a duplicate name, which googletest rejects.
INSTANTIATE_TEST_SUITE_P(AllProfiles, CompileProfile,
                         testing::Values(ProfileCase{"mainVS", "vs_5_0", Stage::Vertex},
                                         ProfileCase{"mainVS", "vs_4_0", Stage::Vertex},
                                         ProfileCase{"mainHS", "hs_5_0", Stage::Hull},
                                         ProfileCase{"mainDS", "ds_5_0", Stage::Domain},
                                         ProfileCase{"mainGS", "gs_5_0", Stage::Geometry},
                                         ProfileCase{"mainPS", "ps_5_0", Stage::Pixel},
                                         ProfileCase{"mainCS", "cs_5_0", Stage::Compute}),
                         [](const testing::TestParamInfo<ProfileCase>& info) {
                           return std::string(info.param.entry) + "_" + info.param.profile;
                         });

// Covers shader models below and above the accepted ones, an unknown stage prefix and a valid name
// with a trailing space, so the profile has to match exactly.
TEST(D3DCompile, RejectsProfilesOutsideTheSupportedSet) {
  for (const char* profile : {"vs_3_0", "ps_6_0", "xs_5_0", "vs_5_0 ", ""}) {
    const CompileOutcome outcome = compileHlsl(kAllStages, "mainVS", profile);
    EXPECT_EQ(outcome.result, E_FAIL) << profile;
    EXPECT_FALSE(outcome.hasCode) << profile;
    // The quotes are part of the search, which makes the stray space in "vs_5_0 " count as well.
    EXPECT_NE(outcome.diagnostics.find("profile '" + std::string(profile) + "'"), std::string::npos)
        << outcome.diagnostics;
  }
}

// A vertex shader that declares inputs of several types and reads none of them. It has to compile
// without even a warning, since compileHlsl callers may treat any diagnostic text as a failure.
TEST(D3DCompile, AcceptsTheVertexFormatStub) {
  const char* stub =
      "void main(\n"
      "  in float3  _0 : POSITION,\n"
      "  in float3  _1 : NORMAL,\n"
      "  in float2  _2 : TEXCOORD0,\n"
      "  in float4  _3 : WORLD0,\n"
      "  in uint4  _4 : COLOR1,\n"
      "  out float4 pos:SV_POSITION\n"
      "){ pos=0; }\n";
  const CompileOutcome outcome = compileHlsl(stub, "main", "vs_4_0");
  EXPECT_EQ(outcome.result, S_OK) << outcome.diagnostics;
  EXPECT_TRUE(outcome.diagnostics.empty()) << outcome.diagnostics;
  EXPECT_EQ(shader_bytecode::stageOf(outcome.code.data(), outcome.code.size()), Stage::Vertex);
}

TEST(D3DCompile, SourceSizeMayCountTheTerminatingZero) {
  const std::string source = "float4 main(float4 p : POSITION) : SV_Position { return p; }";
  // The view is one longer than the string and takes in the zero that c_str() guarantees, as a
  // caller using sizeof on a literal would pass it.
  const CompileOutcome outcome = compileHlsl(std::string_view(source.c_str(), source.size() + 1), "main", "vs_5_0");
  EXPECT_EQ(outcome.result, S_OK) << outcome.diagnostics;
}

// Register numbers become bindings in set 0: bN -> N, tN -> 16 + N, sN -> 32 + N, and stage
// inputs carry their HLSL semantics.
TEST(D3DCompile, KeepsRegistersAsShiftedBindingsAndSemanticsAsDecorations) {
  const char* source = R"(
    cbuffer Material : register(b3) { float4 gColor; };
    Texture2D gImage : register(t2);
    SamplerState gSampler : register(s1);
    float4 main(float4 pos : SV_Position, float2 uv : TEXCOORD5) : SV_Target {
      return gImage.Sample(gSampler, uv) * gColor;
    })";
  // The registers b3, t2 and s1 are picked so that each binding differs from the others and, for
  // the texture and sampler, from its register number.
  const std::vector<uint8_t> code = compileOk(source, "main", "ps_5_0");
  ASSERT_FALSE(code.empty());
  std::vector<uint32_t> words(code.size() / 4);
  std::memcpy(words.data(), code.data(), code.size());
  const spirv_cross::Compiler compiler(std::move(words));
  const spirv_cross::ShaderResources resources = compiler.get_shader_resources();

  std::map<std::string, uint32_t> bindings;
  // A constant buffer is looked up by the name of its block type, here Material, while textures
  // and samplers carry their names on the variable. The flag chooses which id to ask about.
  auto collect = [&](const auto& list, bool byType) {
    for (const auto& r : list) {
      EXPECT_EQ(compiler.get_decoration(r.id, spv::DecorationDescriptorSet), shader_bytecode::kDescriptorSet);
      bindings[compiler.get_name(byType ? uint32_t(r.base_type_id) : uint32_t(r.id))] =
          compiler.get_decoration(r.id, spv::DecorationBinding);
    }
  };
  collect(resources.uniform_buffers, true);
  collect(resources.separate_images, false);
  collect(resources.separate_samplers, false);
  // The texture is 16 + 2 = 18 and the sampler 32 + 1 = 33; the constant buffer keeps its 3.
  EXPECT_EQ(bindings, (std::map<std::string, uint32_t>{{"Material", 3}, {"gImage", 18}, {"gSampler", 33}}));

  // Only uv counts as a stage input, because SPIRV-Cross lists built-ins such as the position
  // separately.
  ASSERT_EQ(resources.stage_inputs.size(), 1u);
  EXPECT_EQ(compiler.get_decoration_string(resources.stage_inputs[0].id, spv::DecorationUserSemantic), "TEXCOORD5");
}

// The stray operator is on the third line. Without a source name the diagnostics must use "source"
// in its place.
TEST(D3DCompile, SyntaxErrorGivesNoCodeAndNamesTheLine) {
  const char* source = "float4 main(float4 p : POSITION) : SV_Position\n{\n  return p +* q;\n}\n";
  for (const char* name : {"broken.hlsl", static_cast<const char*>(nullptr)}) {
    const CompileOutcome outcome = compileHlsl(source, "main", "vs_5_0", name);
    EXPECT_EQ(outcome.result, E_FAIL);
    EXPECT_FALSE(outcome.hasCode);
    const std::string place = std::string(name ? name : "source") + "(3,";
    // Searching backwards from position 0 can match only at the start, so the place has to open
    // the diagnostics.
    EXPECT_EQ(outcome.diagnostics.rfind(place, 0), 0u) << outcome.diagnostics;
    EXPECT_NE(outcome.diagnostics.find("): error: "), std::string::npos) << outcome.diagnostics;
  }
}

TEST(D3DCompile, UndeclaredNameIsAnErrorOnItsLine) {
  const CompileOutcome outcome =
      compileHlsl("float4 main() : SV_Target\n{\n\n  return gMissing;\n}\n", "main", "ps_5_0", "a.hlsl");
  EXPECT_EQ(outcome.result, E_FAIL);
  EXPECT_EQ(outcome.diagnostics.rfind("a.hlsl(4,", 0), 0u) << outcome.diagnostics;
  EXPECT_NE(outcome.diagnostics.find("error: 'gMissing'"), std::string::npos) << outcome.diagnostics;
}

// An unknown attribute is only a warning, so the text has to arrive together with S_OK and the
// code. A caller cannot take diagnostics as a sign of failure.
TEST(D3DCompile, WarningsComeWithCodeOnSuccess) {
  const CompileOutcome outcome =
      compileHlsl("[unknownAttribute]\nfloat4 main(float4 p : POSITION) : SV_Position { return p; }", "main",
                  "vs_5_0", "warn.hlsl");
  EXPECT_EQ(outcome.result, S_OK);
  EXPECT_TRUE(outcome.hasCode);
  EXPECT_NE(outcome.diagnostics.find("warn.hlsl(1,1): warning: "), std::string::npos) << outcome.diagnostics;
}

TEST(D3DCompile, MissingEntryPointFails) {
  const CompileOutcome outcome =
      compileHlsl("float4 main(float4 p : POSITION) : SV_Position { return p; }", "mainVS", "vs_5_0");
  EXPECT_EQ(outcome.result, E_FAIL);
  EXPECT_FALSE(outcome.hasCode);
  EXPECT_NE(outcome.diagnostics.find("error: "), std::string::npos) << outcome.diagnostics;
}

// Leaves out the source, the entry point and the code output in turn. The last call is complete
// except for the error output, which is optional.
TEST(D3DCompile, RequiredArgumentsMissingAreInvalid) {
  const char* source = "float4 main() : SV_Target { return 1; }";
  ID3DBlob* code = nullptr;
  EXPECT_EQ(D3DCompile(nullptr, 10, nullptr, nullptr, nullptr, "main", "ps_5_0", 0, 0, &code, nullptr), E_INVALIDARG);
  EXPECT_EQ(D3DCompile(source, std::strlen(source), nullptr, nullptr, nullptr, nullptr, "ps_5_0", 0, 0, &code,
                       nullptr),
            E_INVALIDARG);
  EXPECT_EQ(D3DCompile(source, std::strlen(source), nullptr, nullptr, nullptr, "main", "ps_5_0", 0, 0, nullptr,
                       nullptr),
            E_INVALIDARG);
  // The first two calls did receive this pointer, so it shows that a rejected call leaves the
  // output null.
  EXPECT_EQ(code, nullptr);
  EXPECT_EQ(D3DCompile(source, std::strlen(source), nullptr, nullptr, nullptr, "main", "ps_5_0", 0, 0, &code,
                       nullptr),
            S_OK);
  ASSERT_NE(code, nullptr);
  code->Release();
}

TEST(D3DCompile, MacrosAreDefinedBeforeTheSource) {
  const char* source = "float4 main(float4 p : POSITION) : SV_Position { return p * SCALE; }";
  // The list ends at the entry with a null name. A null definition, as for UNUSED, does not end it
  // and must be accepted.
  const D3D_SHADER_MACRO defines[] = {{"SCALE", "2.0"}, {"UNUSED", nullptr}, {nullptr, nullptr}};
  EXPECT_EQ(compileHlsl(source, "main", "vs_5_0", nullptr, nullptr, defines).result, S_OK);
  // The same source without the macros has to fail, which shows that SCALE came from the list.
  EXPECT_EQ(compileHlsl(source, "main", "vs_5_0", nullptr, nullptr, nullptr).result, E_FAIL);
}

// Gives each test a folder tree of its own for include files and removes it afterwards.
class TempFolder : public testing::Test {
protected:
  void SetUp() override {
    // Process id and test name together keep the folders apart when several test processes run at
    // once.
    root_ = std::filesystem::temp_directory_path() /
            ("hlsl-include-" + std::to_string(getpid()) + "-" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "shaders" / "common");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // The stream is a temporary, so the file is flushed and closed by the end of the statement,
  // before a compile can read it. The parent folder must exist already; SetUp makes only shaders
  // and shaders/common.
  void write(const std::filesystem::path& relative, const std::string& text) {
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }
  std::filesystem::path root_;
};

using StandardInclude = TempFolder;

// Each #include is resolved relative to the file that contains it.
TEST_F(StandardInclude, ResolvesRelativeToTheIncludingFile) {
  // The nested include names factor.hlsli without a folder. It lies beside scale.hlsli and not
  // beside main.hlsl, so looking only next to the main source would miss it.
  write("shaders/common/scale.hlsli", "#include \"factor.hlsli\"\nfloat4 scaled(float4 p) { return p * FACTOR; }\n");
  write("shaders/common/factor.hlsli", "#define FACTOR 3.0\n");
  // No file is written under this name: the text is passed in memory, and the path only tells
  // where its includes start from.
  const std::string main = (root_ / "shaders" / "main.hlsl").string();
  const char* source =
      "#include \"common/scale.hlsli\"\nfloat4 main(float4 p : POSITION) : SV_Position { return scaled(p); }\n";
  const CompileOutcome outcome = compileHlsl(source, "main", "vs_5_0", main.c_str());
  EXPECT_EQ(outcome.result, S_OK) << outcome.diagnostics;
}

// Without a file of that name beside the includer, the working directory is searched: the
// development reload compiles text without its file name from the source root.
TEST_F(StandardInclude, FallsBackToTheWorkingDirectory) {
  // This include is found beside factor.hlsli, so a file reached through the working directory
  // still resolves its own includes from its own folder.
  write("shaders/common/factor.hlsli", "#include \"offset.hlsli\"\n#define FACTOR 3.0\n");
  write("shaders/common/offset.hlsli", "#define OFFSET 1.0\n");
  const fs::path previous = fs::current_path();
  // The working directory belongs to the whole process, so it is put back before the results are
  // checked and before TearDown deletes the folder.
  fs::current_path(root_);
  const char* source = "#include \"shaders/common/factor.hlsli\"\n"
                       "float4 main(float4 p : POSITION) : SV_Position { return p * FACTOR + OFFSET; }\n";
  const CompileOutcome unnamed = compileHlsl(source, "main", "vs_5_0");
  // Beside this name the include would be shaders/shaders/common/factor.hlsli, which does not
  // exist, so the search has to move on to the working directory.
  const CompileOutcome named = compileHlsl(source, "main", "vs_5_0", "shaders/main.hlsl");
  fs::current_path(previous);
  EXPECT_EQ(unnamed.result, S_OK) << unnamed.diagnostics;
  EXPECT_EQ(named.result, S_OK) << named.diagnostics;
}

// Compilations that read files are never reused: an edited include changes the next result.
TEST_F(StandardInclude, IncludedFilesAreReadAgainOnEveryCompilation) {
  const std::string main = (root_ / "shaders" / "main.hlsl").string();
  const char* source = "#include \"common/factor.hlsli\"\nfloat4 main() : SV_Target { return FACTOR; }\n";
  // Source text, entry, profile and name are the same for both compilations; only the contents of
  // the included file change.
  write("shaders/common/factor.hlsli", "#define FACTOR 3.0\n");
  const CompileOutcome three = compileHlsl(source, "main", "ps_5_0", main.c_str());
  write("shaders/common/factor.hlsli", "#define FACTOR 5.0\n");
  const CompileOutcome five = compileHlsl(source, "main", "ps_5_0", main.c_str());
  // Both must succeed before the comparison means anything: one failed compile would also make the
  // two codes differ.
  ASSERT_EQ(three.result, S_OK) << three.diagnostics;
  ASSERT_EQ(five.result, S_OK) << five.diagnostics;
  EXPECT_NE(three.code, five.code);
}

TEST_F(StandardInclude, ErrorInAnIncludedFileNamesThatFile) {
  write("shaders/common/bad.hlsli", "float4 helper()\n{\n  return undefinedThing;\n}\n");
  const std::string main = (root_ / "shaders" / "main.hlsl").string();
  const CompileOutcome outcome = compileHlsl(
      "#include \"common/bad.hlsli\"\nfloat4 main() : SV_Target { return helper(); }\n", "main", "ps_5_0",
      main.c_str());
  EXPECT_EQ(outcome.result, E_FAIL);
  // Searched for anywhere in the text, since the file name can have its folder in front. The line
  // is counted within the included file, not within the source that includes it.
  EXPECT_NE(outcome.diagnostics.find("bad.hlsli(3,"), std::string::npos) << outcome.diagnostics;
}

TEST_F(StandardInclude, MissingFileAndNoHandlerFail) {
  const std::string main = (root_ / "shaders" / "main.hlsl").string();
  const char* source = "#include \"absent.hlsli\"\nfloat4 main() : SV_Target { return 1; }\n";
  for (ID3DInclude* include : {D3D_COMPILE_STANDARD_FILE_INCLUDE, static_cast<ID3DInclude*>(nullptr)}) {
    const CompileOutcome outcome = compileHlsl(source, "main", "ps_5_0", main.c_str(), include);
    EXPECT_EQ(outcome.result, E_FAIL);
    EXPECT_NE(outcome.diagnostics.find("main.hlsl(1,1): error: "), std::string::npos) << outcome.diagnostics;
  }
}

// The file includes itself with no guard, so the compiler has to end the nesting by itself and
// report an error.
TEST_F(StandardInclude, SelfIncludeStopsWithAnError) {
  write("shaders/loop.hlsli", "#include \"loop.hlsli\"\n");
  const std::string main = (root_ / "shaders" / "main.hlsl").string();
  const CompileOutcome outcome = compileHlsl("#include \"loop.hlsli\"\nfloat4 main() : SV_Target { return 1; }\n",
                                             "main", "ps_5_0", main.c_str());
  EXPECT_EQ(outcome.result, E_FAIL);
  EXPECT_FALSE(outcome.hasCode);
}

// A caller's handler: serves texts from a table and records what it was asked.
class TableInclude final : public ID3DInclude {
public:
  // Owns the texts whose addresses Open hands out, so entries must not be changed or removed while
  // a compilation is running.
  std::map<std::string, std::string> files;
  std::vector<std::pair<std::string, const void*>> opened;  // name, parent data
  // A multiset, because a file included twice is handed out twice under the same address and needs
  // two closes.
  std::multiset<const void*> open;

  // Gives out a pointer into the table without copying. Names missing from the table fail and
  // leave no record in opened.
  HRESULT Open(D3D_INCLUDE_TYPE, LPCSTR name, LPCVOID parent, LPCVOID* data, UINT* bytes) override {
    const auto file = files.find(name);
    if (file == files.end()) return E_FAIL;
    opened.emplace_back(name, parent);
    *data = file->second.data();
    *bytes = static_cast<UINT>(file->second.size());
    open.insert(*data);
    return S_OK;
  }
  HRESULT Close(LPCVOID data) override {
    const auto it = open.find(data);
    EXPECT_NE(it, open.end());
    // Erasing through the iterator removes one entry; erasing by value would drop every open of
    // the same file at once.
    if (it != open.end()) open.erase(it);
    return S_OK;
  }
};

TEST(CallerInclude, ServesNestedFilesWithTheirParentAndClosesEach) {
  TableInclude include;
  include.files["outer.hlsli"] = "#include \"inner.hlsli\"\nfloat4 outer() { return inner() * 2; }\n";
  include.files["inner.hlsli"] = "float4 inner() { return 1; }\n";
  const CompileOutcome outcome = compileHlsl("#include \"outer.hlsli\"\nfloat4 main() : SV_Target { return outer(); }",
                                             "main", "ps_5_0", "main.hlsl", &include);
  EXPECT_EQ(outcome.result, S_OK) << outcome.diagnostics;
  ASSERT_EQ(include.opened.size(), 2u);
  // The main source was not opened through the handler, so an include directly in it has no parent
  // data.
  EXPECT_EQ(include.opened[0], (std::pair<std::string, const void*>{"outer.hlsli", nullptr}));
  EXPECT_EQ(include.opened[1].first, "inner.hlsli");
  // Compares addresses, not text: the parent has to be the very pointer that Open returned for the
  // outer file, which lets a handler recognise the includer.
  EXPECT_EQ(include.opened[1].second, include.files["outer.hlsli"].data());
  EXPECT_TRUE(include.open.empty()) << "every opened file is closed";
}

TEST(D3DCreateBlob, GivesZeroedBytesOfTheSize) {
  ID3DBlob* blob = nullptr;
  ASSERT_EQ(D3DCreateBlob(40, &blob), S_OK);
  ASSERT_EQ(blob->GetBufferSize(), 40u);
  const auto* bytes = static_cast<const uint8_t*>(blob->GetBufferPointer());
  for (size_t i = 0; i < 40; ++i) EXPECT_EQ(bytes[i], 0);
  void* same = nullptr;
  EXPECT_EQ(blob->QueryInterface(IID_ID3D10Blob, &same), S_OK);
  EXPECT_EQ(same, blob);
  // Creation and QueryInterface each added a reference, so the count goes from 2 to 1 and then to
  // 0.
  EXPECT_EQ(blob->Release(), 1u);
  EXPECT_EQ(blob->Release(), 0u);
  EXPECT_EQ(D3DCreateBlob(4, nullptr), E_INVALIDARG);
}

struct LogCase {
  const char* log;       // the front end's messages
  const char* expected;  // the diagnostics made of them
};

// The table fixes these rules: "file:line:" becomes "file(line,1)", or takes the column the parser
// reported for that line; the summary line is dropped; a message without a usable place gets the
// given name; a line of unknown form becomes an error; and each output line ends in a newline. In
// "c:3:x.hlsl:7: message" the name runs up to the 7, colons included.
TEST(HlslDiagnostics, RewritesEachKindOfFrontEndLine) {
  const LogCase cases[] = {
      {"ERROR: a.hlsl:3: 'x' : undeclared identifier \n", "a.hlsl(3,1): error: 'x' : undeclared identifier\n"},
      {"WARNING: dir/b.hlsli:12: 'foo' : unrecognized attribute\n",
       "dir/b.hlsli(12,1): warning: 'foo' : unrecognized attribute\n"},
      // The parser's own report gives the column for the other errors of its line.
      {"ERROR: a.hlsl:3: ';' : Expected\na.hlsl(3): error at column 13, HLSL parsing failed.\n",
       "a.hlsl(3,13): error: ';' : Expected\na.hlsl(3,13): error: HLSL parsing failed.\n"},
      {"ERROR: 4 compilation errors.  No code generated.\n\n", ""},
      {"WARNING: Linking vertex stage: Entry point not found\n", "main.hlsl: warning: Linking vertex stage: Entry point not found\n"},
      {"ERROR: c:3:x.hlsl:7: message: with: colons\n", "c:3:x.hlsl(7,1): error: message: with: colons\n"},
      {"ERROR: a.hlsl:99999999999: huge line\n", "main.hlsl: error: a.hlsl:99999999999: huge line\n"},
      {"something unexpected", "main.hlsl: error: something unexpected\n"},
      {"x(5): error at column , broken\n", "main.hlsl: error: x(5): error at column , broken\n"},
      {"", ""},
  };
  for (const LogCase& c : cases) EXPECT_EQ(formatHlslDiagnostics(c.log, "main.hlsl"), c.expected) << c.log;
}

// Neither a name of 100,000 characters nor a message of 50,000 may be cut, and the run of colons
// must not be taken for another place.
TEST(HlslDiagnostics, LongLinesPassThroughWhole) {
  const std::string name(100000, 'n');
  const std::string log = "ERROR: " + name + ":2: " + std::string(50000, ':') + "\n";
  const std::string out = formatHlslDiagnostics(log, "m");
  EXPECT_EQ(out, name + "(2,1): error: " + std::string(50000, ':') + "\n");
}

// A module of the given entry points' execution models: header, then one OpEntryPoint each.
std::vector<uint32_t> moduleWithEntryPoints(std::initializer_list<uint32_t> models) {
  // The header's five words are magic, version 1.0, generator, id bound and schema. Ids must stay
  // below the bound of 8, which leaves room for seven entry points.
  std::vector<uint32_t> words = {shader_bytecode::kSpirvMagic, 0x00010000u, 0, 8, 0};
  uint32_t id = 1;
  for (uint32_t model : models) {
    // The first word packs the length of 4 words above opcode 15, OpEntryPoint. The name fits one
    // word, as "m" and its terminating zeros. The function id has no function behind it, so such a
    // module is good only for checks of the framing.
    words.insert(words.end(), {(4u << 16) | 15u, model, id++, 0x0000006Du});  // name "m"
  }
  return words;
}

// The numbers are SPIR-V execution models. Models 6 and 5313 exist but match no stage here, so the
// module stays valid in form while stageOf returns nothing.
TEST(ShaderBytecode, StageComesFromTheOneEntryPoint) {
  const std::pair<uint32_t, std::optional<Stage>> cases[] = {
      {0, Stage::Vertex}, {1, Stage::Hull},    {2, Stage::Domain},   {3, Stage::Geometry},
      {4, Stage::Pixel},  {5, Stage::Compute}, {6, std::nullopt},    {5313, std::nullopt},
  };
  for (const auto& [model, stage] : cases) {
    const std::vector<uint32_t> words = moduleWithEntryPoints({model});
    EXPECT_TRUE(shader_bytecode::isValid(words.data(), words.size() * 4));
    EXPECT_EQ(shader_bytecode::stageOf(words.data(), words.size() * 4), stage) << "model " << model;
  }
  // With no entry point there is nothing to read, and with two the stage would be ambiguous;
  // neither case may fall back to the first one found.
  const std::vector<uint32_t> none = moduleWithEntryPoints({});
  const std::vector<uint32_t> two = moduleWithEntryPoints({0, 4});
  EXPECT_EQ(shader_bytecode::stageOf(none.data(), none.size() * 4), std::nullopt);
  EXPECT_EQ(shader_bytecode::stageOf(two.data(), two.size() * 4), std::nullopt);
}

TEST(ShaderBytecode, ValidationAlsoAppliesTheSpirvRules) {
  const std::vector<uint8_t> code = compileOk(kAllStages, "mainGS", "gs_5_0");
  // A preset text shows that success leaves the reason alone, so a caller must look at the result
  // and not at the string.
  std::string why = "untouched";
  EXPECT_EQ(shader_bytecode::validatedStage(code.data(), code.size(), &why), Stage::Geometry);
  EXPECT_EQ(why, "untouched");
  // Well framed, but the entry point names a function that does not exist.
  const std::vector<uint32_t> words = moduleWithEntryPoints({4});
  // The framing check alone still reads this as a pixel stage, so the rejection that follows must
  // come from the deeper rules.
  ASSERT_EQ(shader_bytecode::stageOf(words.data(), words.size() * 4), Stage::Pixel);
  EXPECT_EQ(shader_bytecode::validatedStage(words.data(), words.size() * 4, &why), std::nullopt);
  EXPECT_NE(why.find("invalid SPIR-V module"), std::string::npos) << why;
  // The reason is optional, and a null blob has to be refused without one.
  EXPECT_EQ(shader_bytecode::validatedStage(nullptr, 0), std::nullopt);
}

// A string decoration on a constant buffer member whose index lies past the struct's members:
// the SPIR-V validator lets it through, and a reader would size its member table by it.
TEST(ShaderBytecode, MemberIndicesMustNameAMemberOfTheStruct) {
  const std::vector<uint8_t> code = compileOk("cbuffer Material : register(b3) { float4 gColor; };\n"
                                              "float4 main() : SV_Target { return gColor; }",
                                              "main", "ps_5_0");
  std::vector<uint32_t> words(code.size() / 4);
  std::memcpy(words.data(), code.data(), code.size());
  constexpr uint32_t kOpMemberDecorate = 72, kOpMemberDecorateString = 5633, kUserSemantic = 5635;
  // Walks the module after its header. The upper half of an instruction's first word is its length
  // in words and the lower half its opcode, so adding the length leads to the next instruction.
  size_t at = shader_bytecode::kHeaderWords;
  while (at < words.size() && (words[at] & 0xFFFFu) != kOpMemberDecorate) at += words[at] >> 16;
  // The walk ends at the size when nothing matches, so this guards the reads below.
  ASSERT_LT(at, words.size());
  const uint32_t structId = words[at + 1];
  // Steps past the decoration, so the new one goes in beside it, among the annotations, where
  // SPIR-V's fixed section order allows it.
  at += words[at] >> 16;
  // The struct has a single member, so 0 is its only index, 1 is the first one past the end, and 1
  // << 28 would call for a table of over 268 million entries.
  for (const auto& [member, accepted] : {std::pair{0u, true}, std::pair{1u, false}, std::pair{1u << 28, false}}) {
    std::vector<uint32_t> changed = words;
    const uint32_t semantic = 0x58;  // "X"
    // The instruction has five words, the last being "X" with its terminating zeros. Each round
    // inserts into a fresh copy, so the cases do not add up.
    changed.insert(changed.begin() + static_cast<std::ptrdiff_t>(at),
                   {(5u << 16) | kOpMemberDecorateString, structId, member, kUserSemantic, semantic});
    std::string why;
    const auto stage = shader_bytecode::validatedStage(changed.data(), changed.size() * 4, &why);
    EXPECT_EQ(stage.has_value(), accepted) << "member " << member << ": " << why;
    if (!accepted) {
      EXPECT_NE(why.find("member index"), std::string::npos) << why;
    }
  }
}

// A loop header branching to one block both ways: valid SPIR-V that the translator asserts on.
TEST(ShaderBytecode, ConditionalBranchesGoToTwoBlocks) {
  // The loop count comes from a constant buffer, so it is unknown at compile time and the loop
  // keeps its conditional branch.
  const std::vector<uint8_t> code = compileOk("cbuffer Steps : register(b0) { int gCount; };\n"
                                              "float4 main() : SV_Target {\n"
                                              "  float4 sum = 0;\n"
                                              "  for (int i = 0; i < gCount; ++i) sum += i;\n"
                                              "  return sum;\n"
                                              "}",
                                              "main", "ps_5_0");
  std::vector<uint32_t> words(code.size() / 4);
  std::memcpy(words.data(), code.data(), code.size());
  // The unchanged module has to pass first; otherwise the later rejection could have another
  // cause.
  ASSERT_EQ(shader_bytecode::validatedStage(words.data(), words.size() * 4), Stage::Pixel);
  constexpr uint32_t kOpLoopMerge = 246, kOpBranchConditional = 250;
  size_t at = shader_bytecode::kHeaderWords;
  while (at < words.size() && (words[at] & 0xFFFFu) != kOpLoopMerge) at += words[at] >> 16;
  ASSERT_LT(at, words.size());
  // A loop merge comes directly before the branch that ends its block, so the next instruction is
  // the one to change.
  at += words[at] >> 16;
  ASSERT_EQ(words[at] & 0xFFFFu, kOpBranchConditional);
  // After the opcode come the condition, the true label and the false label. Copying the second
  // operand over the third sends both outcomes to the same block.
  words[at + 3] = words[at + 2];
  std::string why;
  EXPECT_EQ(shader_bytecode::validatedStage(words.data(), words.size() * 4, &why), std::nullopt);
  EXPECT_NE(why.find("both ways"), std::string::npos) << why;
}

// The module is 9 words, or 36 bytes: 5 of header and 4 of entry point. Each check breaks one
// property of it.
TEST(ShaderBytecode, InstructionsMustStayInsideTheBlob) {
  std::vector<uint32_t> words = moduleWithEntryPoints({0});
  const size_t bytes = words.size() * 4;
  EXPECT_FALSE(shader_bytecode::isValid(nullptr, bytes));
  // Leaves 3 words for an instruction that claims 4.
  EXPECT_FALSE(shader_bytecode::isValid(words.data(), bytes - 4)) << "last instruction cut";
  EXPECT_FALSE(shader_bytecode::isValid(words.data(), bytes - 1)) << "not whole words";
  EXPECT_FALSE(shader_bytecode::isValid(words.data(), 20)) << "header only";
  // Word 5 is the first after the header and holds the entry point's length and opcode.
  words[5] = (5u << 16) | 15u;  // one word longer than what is left
  EXPECT_FALSE(shader_bytecode::isValid(words.data(), bytes));
  // A length of zero would keep a walk over the instructions on the same spot for good, so it has
  // to be refused.
  words[5] = 15u;  // zero words
  EXPECT_FALSE(shader_bytecode::isValid(words.data(), bytes));
  // Puts the right length back, so that the magic number is the only thing wrong in the last
  // check.
  words[5] = (4u << 16) | 15u;
  words[0] = 0x03022307u;
  EXPECT_FALSE(shader_bytecode::isValid(words.data(), bytes)) << "wrong byte order";
}

}  // namespace
