// Validation of stage blobs with SPIRV-Tools.

#include "platform/ShaderBytecode.h"

#include <spirv-tools/libspirv.hpp>

#include <vector>

namespace shader_bytecode {

// Runs the cheap structural scan of stageOf first, then copies the blob into an aligned word
// vector for the SPIRV-Tools validator. The stage is returned only when both accept, and *why is
// written only on refusal.
std::optional<Stage> validatedStage(const void* code, std::size_t size, std::string* why) {
  const std::optional<Stage> stage = stageOf(code, size);
  if (!stage) {
    if (why != nullptr) *why = "not a SPIR-V module with one entry point of a shader stage";
    return std::nullopt;
  }
  std::vector<std::uint32_t> words(size / 4);
  std::memcpy(words.data(), code, words.size() * 4);
  spvtools::SpirvTools tools(SPV_ENV_UNIVERSAL_1_0);
  std::string message;
  tools.SetMessageConsumer([&message](spv_message_level_t, const char*, const spv_position_t&, const char* text) {
    // Keeps the first message that has text; later ones do not replace it.
    if (message.empty() && text != nullptr) message = text;
  });
  if (tools.Validate(words)) return stage;
  if (why != nullptr) *why = "invalid SPIR-V module: " + message;
  return std::nullopt;
}

}  // namespace shader_bytecode
