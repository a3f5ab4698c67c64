// Validation of stage blobs with SPIRV-Tools, and the rules the reflection and the translator
// rely on beyond it.

#include "platform/ShaderBytecode.h"

#include <spirv-tools/libspirv.hpp>

#include <unordered_map>
#include <vector>

namespace shader_bytecode {

namespace {

constexpr std::uint32_t kOpMemberName = 6;
constexpr std::uint32_t kOpTypeStruct = 30;
constexpr std::uint32_t kOpMemberDecorate = 72;
constexpr std::uint32_t kOpMemberDecorateString = 5633;
constexpr std::uint32_t kOpBranchConditional = 250;

// The validator checks the member index of OpMemberName and OpMemberDecorate but not of
// OpMemberDecorateString, and a reader sizes its member tables by that index.
bool memberIndicesInRange(const std::vector<std::uint32_t>& words, std::string& message) {
  std::unordered_map<std::uint32_t, std::uint32_t> memberCounts;
  for (std::size_t i = kHeaderWords; i < words.size(); i += words[i] >> 16) {
    if ((words[i] & 0xFFFFu) == kOpTypeStruct && (words[i] >> 16) >= 2) memberCounts[words[i + 1]] = (words[i] >> 16) - 2;
  }
  for (std::size_t i = kHeaderWords; i < words.size(); i += words[i] >> 16) {
    const std::uint32_t opcode = words[i] & 0xFFFFu;
    if (opcode != kOpMemberName && opcode != kOpMemberDecorate && opcode != kOpMemberDecorateString) continue;
    if ((words[i] >> 16) < 3) continue;  // the validator refuses it
    const auto found = memberCounts.find(words[i + 1]);
    if (found == memberCounts.end() || words[i + 2] >= found->second) {
      message = "member index " + std::to_string(words[i + 2]) + " outside struct %" + std::to_string(words[i + 1]);
      return false;
    }
  }
  return true;
}

// The translator asserts on a loop header whose conditional branch goes to one block both ways;
// the validator allows it, and no compiler emits it.
bool branchesTakeTwoBlocks(const std::vector<std::uint32_t>& words, std::string& message) {
  for (std::size_t i = kHeaderWords; i < words.size(); i += words[i] >> 16) {
    if ((words[i] & 0xFFFFu) != kOpBranchConditional || (words[i] >> 16) < 4) continue;
    if (words[i + 2] == words[i + 3]) {
      message = "conditional branch to block %" + std::to_string(words[i + 2]) + " both ways";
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
  if (tools.Validate(words) && memberIndicesInRange(words, message) && branchesTakeTwoBlocks(words, message))
    return stage;
  if (why != nullptr) *why = "invalid SPIR-V module: " + message;
  return std::nullopt;
}

}  // namespace shader_bytecode
