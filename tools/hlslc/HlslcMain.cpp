// hlslc: compiles one entry point of an HLSL file to a stage blob file.
// Diagnostics go to stderr as "file(line,col): error: message"; the exit status is 1 on failure.

#include "platform/D3DCompiler.h"
#include "tools/hlslc/HlslcOptions.h"
#include "tools/toolsupport/AtomicFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Returns the exit status, so main can report and leave in one statement.
int fail(const std::string& message) {
  std::fprintf(stderr, "hlslc: %s\n", message.c_str());
  return 1;
}

// Takes over the caller's reference and releases it; null means the compiler had nothing to say.
void printDiagnostics(ID3DBlob* diagnostics) {
  if (diagnostics == nullptr) return;
  const auto* text = static_cast<const char*>(diagnostics->GetBufferPointer());
  const size_t size = diagnostics->GetBufferSize();
  // The text may end in a terminator that should not reach the stream: 4 bytes "abc\0" write 3.
  // Testing size first avoids indexing before an empty buffer.
  std::fwrite(text, 1, size > 0 && text[size - 1] == '\0' ? size - 1 : size, stderr);
  diagnostics->Release();
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = parseHlslcOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!options) return fail(error);

  std::ifstream in(options->source, std::ios::binary);
  if (!in) return fail("cannot open " + options->source);
  const std::string source{std::istreambuf_iterator<char>(in), {}};
  // Reaching the end of the file is normal, so only bad, which marks a real read error, is tested.
  if (in.bad()) return fail("cannot read " + options->source);

  ID3DBlob* code = nullptr;
  ID3DBlob* diagnostics = nullptr;
  // The source path serves twice: it names the file in diagnostics, and the standard include
  // handler resolves relative includes against it.
  const HRESULT result =
      D3DCompile(source.data(), source.size(), options->source.c_str(), nullptr, D3D_COMPILE_STANDARD_FILE_INCLUDE,
                 options->entry.c_str(), options->profile.c_str(), 0, 0, &code, &diagnostics);
  // Printed before the result is tested, since a successful compile can still carry warnings.
  printDiagnostics(diagnostics);
  if (FAILED(result)) return fail("compilation of " + options->entry + " failed");

  const auto* bytes = static_cast<const uint8_t*>(code->GetBufferPointer());
  // The bytes are copied because Release may free the buffer they live in.
  const std::vector<uint8_t> blob(bytes, bytes + code->GetBufferSize());
  code->Release();
  datagen::writeFileAtomically(options->output, blob);
  return 0;
}
