// #include resolution for D3DCompile.

#include "platform/HlslIncludeHandler.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Deeper nesting than this is taken for an include cycle.
constexpr size_t kMaxIncludeDepth = 32;

// What an accepted include keeps until glslang releases it.
struct IncludeStorage {
  std::string text;           // file contents (standard handler)
  bool fromHandler{};         // the caller's handler gave the text: close it on release
  const void* handlerData{};  // the buffer the handler gave
};

// Identifies a request by includer and name; the newline keeps the two parts from running
// together.
std::string requestKey(const char* header, const char* includer) {
  return std::string(includer) + '\n' + header;
}

}  // namespace

glslang::TShader::Includer::IncludeResult* HlslIncludeHandler::includeLocal(const char* header,
                                                                            const char* includer,
                                                                            size_t depth) {
  IncludeResult* result = open(D3D_INCLUDE_LOCAL, header, includer, depth);
  // Holds the latest failure only, which is enough because the fallback follows directly.
  if (result == nullptr) failedLocal_ = requestKey(header, includer);
  return result;
}

glslang::TShader::Includer::IncludeResult* HlslIncludeHandler::includeSystem(const char* header,
                                                                             const char* includer,
                                                                             size_t depth) {
  // A "" request falls back to <> after failing; asking the same source twice gains nothing.
  if (failedLocal_ == requestKey(header, includer)) return nullptr;
  return open(D3D_INCLUDE_SYSTEM, header, includer, depth);
}

glslang::TShader::Includer::IncludeResult* HlslIncludeHandler::open(D3D_INCLUDE_TYPE type,
                                                                    const char* header,
                                                                    const char* includer,
                                                                    size_t depth) {
  // Set before the checks, so a request counts even when there is no handler to serve it.
  requested_ = true;
  if (include_ == nullptr || header == nullptr || includer == nullptr || depth > kMaxIncludeDepth)
    return nullptr;
  // The standard value is a marker and not a real object, so it must never be called through.
  return include_ == D3D_COMPILE_STANDARD_FILE_INCLUDE ? openFile(header, includer)
                                                        : openWithHandler(type, header, includer);
}

glslang::TShader::Includer::IncludeResult* HlslIncludeHandler::openFile(const char* header,
                                                                        const char* includer) {
  namespace fs = std::filesystem;
  // The including file's folder first, then the working directory.
  std::error_code error;
  // "shaders/a.hlsl" asking for "lib/b.hlsl" gives "shaders/lib/b.hlsl". An absolute header
  // replaces the folder.
  fs::path path = (fs::path(includer).parent_path() / header).lexically_normal();
  if (!fs::is_regular_file(path, error)) path = fs::path(header).lexically_normal();
  if (!fs::is_regular_file(path, error)) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  // On the heap because the result only points into text, which must stay put until
  // releaseInclude.
  auto* storage = new IncludeStorage{std::string(std::istreambuf_iterator<char>(in), {})};
  if (in.bad()) {
    delete storage;
    return nullptr;
  }
  // glslang passes this resolved path as the includer of nested requests, so they search the
  // folder of this file.
  return new IncludeResult(path.string(), storage->text.data(), storage->text.size(), storage);
}

glslang::TShader::Includer::IncludeResult* HlslIncludeHandler::openWithHandler(D3D_INCLUDE_TYPE type,
                                                                               const char* header,
                                                                               const char* includer) {
  // The main source was never opened through the handler, so its includes get a null parent.
  const auto parent = openedData_.find(includer);
  const void* parentData = parent == openedData_.end() ? nullptr : parent->second;
  LPCVOID data = nullptr;
  UINT bytes = 0;
  if (FAILED(include_->Open(type, header, parentData, &data, &bytes))) return nullptr;
  // Open succeeded, so it still needs its matching Close before the refusal. Null data with zero
  // bytes passes as an empty file.
  if (data == nullptr && bytes != 0) {
    include_->Close(data);
    return nullptr;
  }
  // Keyed by the same name the result carries, so nested includes find this buffer as their
  // parent.
  openedData_[header] = data;
  auto* storage = new IncludeStorage{{}, true, data};
  return new IncludeResult(header, static_cast<const char*>(data), bytes, storage);
}

void HlslIncludeHandler::releaseInclude(IncludeResult* result) {
  if (result == nullptr) return;
  auto* storage = static_cast<IncludeStorage*>(result->userData);
  // Only handler buffers are closed; for files include_ is the standard marker. The storage is
  // deleted afterwards because it holds the pointer to close.
  if (storage != nullptr && storage->fromHandler) include_->Close(storage->handlerData);
  delete storage;
  delete result;
}
