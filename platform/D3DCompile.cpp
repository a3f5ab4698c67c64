// D3DCompile on glslang's HLSL front end: one entry point to one SPIR-V module laid out as
// platform/ShaderBytecode.h describes.

#include "platform/D3DCompiler.h"
#include "platform/GlslangShaderLang.h"
#include "platform/HlslDiagnostics.h"
#include "platform/HlslIncludeHandler.h"
#include "platform/ShaderBytecode.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/SPIRV/GlslangToSpv.h>

#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Profile {
  std::string_view name;
  EShLanguage language;
};

// Names are compared exactly and with case. vs_4_0 compiles just as vs_5_0 does, yet compileOnce
// keeps the two apart because the profile name is part of its key.
constexpr Profile kProfiles[] = {
    {"vs_5_0", EShLangVertex},   {"hs_5_0", EShLangTessControl}, {"ds_5_0", EShLangTessEvaluation},
    {"gs_5_0", EShLangGeometry}, {"ps_5_0", EShLangFragment},    {"cs_5_0", EShLangCompute},
    {"vs_4_0", EShLangVertex},
};

// The result points into the constant table, so it stays valid for good; null means the profile is
// unknown.
const Profile* findProfile(std::string_view name) {
  for (const Profile& profile : kProfiles)
    if (profile.name == name) return &profile;
  return nullptr;
}

// Parsing and linking both use this one set, so the two steps apply the same rules.
// EShMsgHlslOffsets lets constant buffer members sit at HLSL packing offsets that GLSL layout
// rules would refuse.
constexpr auto kMessages = static_cast<EShMessages>(EShMsgReadHlsl | EShMsgHlslOffsets | EShMsgSpvRules |
                                                    EShMsgHlslLegalization);

// glslang needs its process-wide set-up before the first TShader exists, so compile calls this
// ahead of everything else. call_once also makes a second thread wait until the set-up has
// finished.
void initialiseFrontEnd() {
  static std::once_flag once;
  std::call_once(once, [] { glslang::InitializeProcess(); });
}

// The list ends at the first entry with a null Name, and a null list gives an empty preamble. A
// null Definition defines the macro as empty: {"A", "1"}, {"B", null} becomes "#define A 1" and
// "#define B ", each on its own line.
std::string macroPreamble(const D3D_SHADER_MACRO* defines) {
  std::string preamble;
  for (; defines != nullptr && defines->Name != nullptr; ++defines) {
    preamble += "#define ";
    preamble += defines->Name;
    preamble += ' ';
    if (defines->Definition != nullptr) preamble += defines->Definition;
    preamble += '\n';
  }
  return preamble;
}

// A blob holding bytes, or null when there is no memory for it.
ID3DBlob* makeBlob(const void* bytes, size_t size) {
  ID3DBlob* blob = nullptr;
  if (FAILED(D3DCreateBlob(size, &blob))) return nullptr;
  // An empty vector may hand over a null pointer, which memcpy must not get even for zero bytes.
  if (size != 0) std::memcpy(blob->GetBufferPointer(), bytes, size);
  return blob;
}

// Diagnostics text as a zero-terminated blob.
ID3DBlob* textBlob(const std::string& text) { return makeBlob(text.c_str(), text.size() + 1); }

struct Compilation {
  // Counted in 32-bit words, so callers multiply by sizeof(unsigned int) to get the blob's bytes.
  std::vector<unsigned int> spirv;
  std::string log;  // the front end's raw messages
  bool ok = false;
  bool readFiles = false;  // an include was asked for
};

// Must run before parse, which reads these settings.
void configure(glslang::TShader& shader, EShLanguage language) {
  shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientOpenGL, 100);
  shader.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
  shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
  // Lets the module carry the HLSL semantic names as decorations; plain SPIR-V has no place for
  // them.
  shader.setEnvTargetHlslFunctionality1();
  shader.setHlslIoMapping(true);
  shader.setAutoMapBindings(true);
  shader.setAutoMapLocations(true);
  // Register N of a class becomes binding base + N. HLSL counts b, t and s registers separately,
  // so b0, t0 and s0 would all claim binding 0 without the shifts.
  shader.setShiftBinding(glslang::EResUbo, shader_bytecode::kCbufferBindingBase);
  shader.setShiftBinding(glslang::EResTexture, shader_bytecode::kTextureBindingBase);
  shader.setShiftBinding(glslang::EResSampler, shader_bytecode::kSamplerBindingBase);
}

// Runs parse, link, binding assignment and SPIR-V generation in that order. A failing step returns
// at once with ok still false and the log gathered so far.
Compilation compile(std::string_view source, const std::string& sourceName, const std::string& preamble,
                    ID3DInclude* include, const char* entryPoint, EShLanguage language) {
  initialiseFrontEnd();
  Compilation result;
  glslang::TShader shader(language);
  const char* text = source.data();
  // The cast cannot overflow, because D3DCompile refuses sources above INT_MAX bytes. The length
  // has to be passed, as the view need not end in a zero.
  const int length = static_cast<int>(source.size());
  const char* name = sourceName.c_str();
  // The shader keeps these pointers instead of copying the text, so text, length, name and what
  // they point at must outlive parse.
  shader.setStringsWithLengthsAndNames(&text, &length, &name, 1);
  shader.setPreamble(preamble.c_str());
  shader.setEntryPoint(entryPoint);
  shader.setSourceEntryPoint(entryPoint);
  configure(shader, language);

  HlslIncludeHandler includer(include);
  const bool parsed = shader.parse(GetDefaultResources(), 100, false, kMessages, includer);
  // Taken before the parse result is tested, so that a failed compilation that asked for an
  // include is also kept out of the store in compileOnce.
  result.readFiles = includer.requested();
  result.log = shader.getInfoLog();
  if (!parsed) return result;

  // Declared after shader so that it is destroyed first; glslang requires a linked program to go
  // before its shaders.
  glslang::TProgram program;
  program.addShader(&shader);
  // mapIO applies the binding shifts and automatic locations to the linked program, so it runs
  // only once link has succeeded.
  const bool linked = program.link(kMessages) && program.mapIO();
  result.log += program.getInfoLog();
  if (!linked) return result;

  spv::SpvBuildLogger logger;
  glslang::SpvOptions options;
  options.disableOptimizer = false;  // HLSL needs the legalisation passes
  glslang::GlslangToSpv(*program.getIntermediate(language), result.spirv, &logger, &options);
  const std::string messages = logger.getAllMessages();
  result.log += messages;
  // GlslangToSpv returns no status. Success therefore means that the logger holds no "error" text
  // and that the words are recognised as a module of some stage.
  result.ok = messages.find("error") == std::string::npos &&
              shader_bytecode::stageOf(result.spirv.data(), result.spirv.size() * sizeof(unsigned int)).has_value();
  return result;
}

// A failure whose log holds no error (an entry point that is not there gives only a warning).
void ensureErrorReported(Compilation& result, const char* entryPoint) {
  // The test looks for upper-case ERROR, the front end's spelling. A lower-case "error" from
  // SPIR-V generation does not match it, so such a failure gets this line as well.
  if (!result.ok && result.log.find("ERROR") == std::string::npos)
    result.log += "ERROR: cannot compile entry point '" + std::string(entryPoint) + "'\n";
}

// Far more distinct compilations than a program makes; past them the kept ones are let go.
constexpr std::size_t kKeptCompilations = 512;

// A compilation that reads no include file depends on its arguments alone: it is made once.
Compilation compileOnce(std::string_view source, const std::string& sourceName, const std::string& preamble,
                        ID3DInclude* include, const char* entryPoint, const Profile& profile) {
  // Held during the compilation too: a second caller with the same arguments waits and then finds
  // the result, at the price of running one compilation at a time.
  static std::mutex mutex;
  static std::map<std::string, Compilation> made;
  // Zero bytes separate the parts. The first four come from zero-terminated strings and cannot
  // contain one; the source can, so it goes last. Different arguments thus never build the same
  // key.
  std::string key = sourceName;
  for (std::string_view part : {std::string_view(preamble), std::string_view(entryPoint), profile.name, source}) {
    key += '\0';
    key += part;
  }
  const std::lock_guard lock(mutex);
  if (const auto found = made.find(key); found != made.end()) return found->second;
  Compilation result = compile(source, sourceName, preamble, include, entryPoint, profile.language);
  ensureErrorReported(result, entryPoint);
  // The text of an include file is not in the key and may differ at the next call, so such a
  // result is never stored.
  if (result.readFiles) return result;
  // Callers get copies, so emptying the map leaves nobody with a dangling result.
  if (made.size() >= kKeptCompilations) made.clear();
  made.emplace(std::move(key), result);
  return result;
}

}  // namespace

HRESULT D3DCompile(LPCVOID srcData, SIZE_T srcDataSize, LPCSTR sourceName, const D3D_SHADER_MACRO* defines,
                   ID3DInclude* include, LPCSTR entryPoint, LPCSTR target, UINT /*flags1*/, UINT /*flags2*/,
                   ID3DBlob** code, ID3DBlob** errors) {
  // Both outputs are cleared before any check, so an early return never leaves a stale pointer
  // with the caller.
  if (code != nullptr) *code = nullptr;
  if (errors != nullptr) *errors = nullptr;
  if (srcData == nullptr || entryPoint == nullptr || target == nullptr || code == nullptr) return E_INVALIDARG;

  // Callers may count the terminator in the size. Trimming trailing zeros keeps them away from the
  // parser and gives "text" and "text\0" the same key.
  std::string_view source(static_cast<const char*>(srcData), srcDataSize);
  while (!source.empty() && source.back() == '\0') source.remove_suffix(1);
  if (source.size() > static_cast<size_t>(INT_MAX)) return E_INVALIDARG;
  const std::string name = sourceName != nullptr ? sourceName : "source";

  const Profile* profile = findProfile(target);
  Compilation result;
  if (profile == nullptr) {
    result.log = "ERROR: unknown target profile '" + std::string(target) + "'\n";
  } else {
    result = compileOnce(source, name, macroPreamble(defines), include, entryPoint, *profile);
  }

  const std::string diagnostics = formatHlslDiagnostics(result.log, name);
  // Does not depend on ok, so warnings reach the caller on success as well.
  if (!diagnostics.empty() && errors != nullptr) {
    *errors = textBlob(diagnostics);
    if (*errors == nullptr) return E_OUTOFMEMORY;
  }
  if (!result.ok) return E_FAIL;
  *code = makeBlob(result.spirv.data(), result.spirv.size() * sizeof(unsigned int));
  return *code != nullptr ? S_OK : E_OUTOFMEMORY;
}
