// Validation of stage blobs with SPIRV-Tools, and the rules the reflection and the translator
// rely on beyond it.

#include "platform/ShaderBytecode.h"

#include <spirv-tools/libspirv.hpp>

#include <span>
#include <unordered_map>
#include <vector>

namespace shader_bytecode {

namespace {

constexpr std::uint32_t kOpMemberName = 6;
constexpr std::uint32_t kOpTypeStruct = 30;
constexpr std::uint32_t kOpMemberDecorate = 72;
constexpr std::uint32_t kOpMemberDecorateString = 5633;
constexpr std::uint32_t kOpBranchConditional = 250;

// Rules the reflection and the translator rely on that the validator does not check, in one walk
// over a module it has accepted:
// - the member index of OpMemberDecorateString lies inside its struct (the validator checks it
//   for OpMemberName and OpMemberDecorate only, and a reader sizes its member tables by it);
// - a conditional branch goes to two blocks (the translator asserts on a loop header that takes
//   one both ways; no compiler emits it).
bool readerRulesHold(const std::vector<std::uint32_t>& words, std::string& message) {
  std::unordered_map<std::uint32_t, std::uint32_t> memberCounts;
  std::vector<std::span<const std::uint32_t>> memberInstructions;  // decorations come before types
  for (std::size_t i = kHeaderWords; i < words.size(); i += words[i] >> 16) {
    const std::span<const std::uint32_t> instruction(&words[i], words[i] >> 16);
    switch (instruction[0] & 0xFFFFu) {
      case kOpTypeStruct:
        if (instruction.size() >= 2) memberCounts[instruction[1]] = static_cast<std::uint32_t>(instruction.size() - 2);
        break;
      case kOpMemberName:
      case kOpMemberDecorate:
      case kOpMemberDecorateString:
        if (instruction.size() >= 3) memberInstructions.push_back(instruction);
        break;
      case kOpBranchConditional:
        if (instruction.size() >= 4 && instruction[2] == instruction[3]) {
          message = "conditional branch to block %" + std::to_string(instruction[2]) + " both ways";
          return false;
        }
        break;
      default: break;
    }
  }
  for (const std::span<const std::uint32_t> instruction : memberInstructions) {
    const auto found = memberCounts.find(instruction[1]);
    if (found == memberCounts.end() || instruction[2] >= found->second) {
      message = "member index " + std::to_string(instruction[2]) + " outside struct %" + std::to_string(instruction[1]);
      return false;
    }
  }
  return true;
}

}  // namespace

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
    if (message.empty() && text != nullptr) message = text;
  });
  if (tools.Validate(words) && readerRulesHold(words, message)) return stage;
  if (why != nullptr) *why = "invalid SPIR-V module: " + message;
  return std::nullopt;
}

}  // namespace shader_bytecode
