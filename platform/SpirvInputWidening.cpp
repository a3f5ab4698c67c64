/*
 * Rewrites a SPIR-V module so that chosen input variables get a vector type with more components,
 * while the code that reads them still sees the values it did before. The module is split into
 * instructions and indexed, then the wide types of each input are planned, and last a new word
 * stream is built: header, declarations, new types, redeclared variables, function bodies.
 * Original ids keep their meaning and new ones are taken from the header's id bound. The caller's
 * module is replaced only after the whole rewrite has succeeded.
 */
#include "platform/SpirvInputWidening.h"

#include "platform/ShaderBytecode.h"

#include <spirv.hpp>

#include <map>
#include <utility>

namespace {

using shader_bytecode::kHeaderWords;

// The header word holding the id bound: each id in the module is below it, so it is also the first
// free id.
constexpr std::size_t kBoundWord = 3;
// An instruction's first word has its length in words in the high half and its opcode in the low
// half: 0x0004003B is a four-word OpVariable (59).
constexpr std::uint32_t kWordCountShift = 16;
constexpr std::uint32_t kOpcodeMask = 0xFFFF;
constexpr std::uint32_t kMostComponents = 4;
// More vertices than any primitive or patch a stage takes.
constexpr std::uint32_t kMostVertices = 64;

// One instruction as a position in the input words; count includes the opcode word, so word 0 is
// the opcode and operands start at word 1.
struct Instruction {
  std::size_t offset;
  std::uint32_t count;
  spv::Op opcode;
};

// A variable to widen and the types of its narrow and wide forms.
struct Widening {
  std::uint32_t narrowElement = 0;  // the value of one vertex (per vertex), else the variable's type
  std::uint32_t components = 0;     // of narrowElement
  std::uint32_t vertices = 0;       // per vertex: the array's length, else 0
  std::uint32_t wideElement = 0;
  std::uint32_t wideType = 0;
  std::uint32_t widePointer = 0;
  std::uint32_t wideElementPointer = 0;  // per vertex only
};

// A pointer into a widened variable: to the whole of it, or to one vertex's value.
struct WidenedPointer {
  // Points into widenings_, which is complete before any function is rewritten.
  const Widening* widening;
  bool toValue;
};

// Where the other instructions that may take a pointer to an input have it.
std::vector<std::size_t> pointerOperands(const Instruction& instruction) {
  // Gives word positions, not ids. In OpPhi the values alternate with their parent blocks, hence
  // words 3, 5, 7; in OpFunctionCall the arguments follow the result type, result id and callee.
  std::vector<std::size_t> operands;
  switch (instruction.opcode) {
    case spv::OpStore: operands = {1}; break;
    case spv::OpCopyMemory: case spv::OpCopyMemorySized: operands = {1, 2}; break;
    case spv::OpCopyObject: case spv::OpPtrAccessChain: operands = {3}; break;
    case spv::OpSelect: operands = {4, 5}; break;
    case spv::OpPhi:
      for (std::size_t k = 3; k < instruction.count; k += 2) operands.push_back(k);
      break;
    case spv::OpFunctionCall:
      for (std::size_t k = 4; k < instruction.count; ++k) operands.push_back(k);
      break;
    default: break;
  }
  return operands;
}

// Serves one module: parse() must come first, since plan() and type() look up what it indexed, and
// rewriteFunctions() needs the finished widenings_. It holds the input by reference, so the module
// must stay unchanged until run() returns.
class Rewriter {
public:
  explicit Rewriter(const std::vector<std::uint32_t>& module) : in_(module) {}

  bool run(const std::vector<SpirvWidenedInput>& inputs, std::vector<std::uint32_t>& out);
  const std::string& why() const { return why_; }

private:
  struct NewType {
    spv::Op opcode;
    std::vector<std::uint32_t> operands;  // after the result id
    std::uint32_t id;
  };

  // Word k of the instruction; 0, which is no id, past its end.
  std::uint32_t word(const Instruction& instruction, std::size_t k) const {
    return k < instruction.count ? in_[instruction.offset + k] : 0;
  }
  bool fail(std::string reason) {
    why_ = std::move(reason);
    return false;
  }
  bool parse();
  const Instruction* definition(std::uint32_t id) const;
  bool plan(const SpirvWidenedInput& input);
  std::uint32_t type(spv::Op opcode, std::vector<std::uint32_t> operands);
  void emit(spv::Op opcode, const std::vector<std::uint32_t>& operands);
  void copy(const Instruction& instruction) {
    out_.insert(out_.end(), in_.begin() + static_cast<std::ptrdiff_t>(instruction.offset),
                in_.begin() + static_cast<std::ptrdiff_t>(instruction.offset + instruction.count));
  }
  void emitNarrowing(std::uint32_t type, std::uint32_t result, std::uint32_t wide, std::uint32_t components);
  bool rewriteFunctions();

  const std::vector<std::uint32_t>& in_;
  std::vector<Instruction> instructions_;
  std::size_t firstFunction_ = 0;
  std::map<std::uint32_t, std::size_t> definitions_;  // result id -> instruction, before the functions
  std::vector<NewType> newTypes_;
  std::map<std::uint32_t, Widening> widenings_;  // by variable
  // The next free id; goes into the output header once no more ids can be taken.
  std::uint32_t bound_ = 0;
  std::vector<std::uint32_t> out_;
  std::string why_;
};

// Splits the words into instructions and indexes, by result id, the declarations that plan()
// follows. Index 0 in firstFunction_ doubles as "none found", because a module opens with other
// instructions before its first function.
bool Rewriter::parse() {
  if (in_.size() < kHeaderWords) return fail("the module has no header");
  bound_ = in_[kBoundWord];
  firstFunction_ = 0;
  for (std::size_t offset = kHeaderWords; offset < in_.size();) {
    const std::uint32_t count = in_[offset] >> kWordCountShift;
    const auto opcode = static_cast<spv::Op>(in_[offset] & kOpcodeMask);
    // A zero count would keep the loop in place for ever, and one beyond the remaining words would
    // read past the end.
    if (count == 0 || count > in_.size() - offset) return fail("the module's instructions overrun it");
    const Instruction instruction{offset, count, opcode};
    if (opcode == spv::OpFunction && firstFunction_ == 0) firstFunction_ = instructions_.size();
    // Types have their result id in word 1, constants and variables in word 2 after the result
    // type; a count of 3 guarantees that both words exist.
    if (firstFunction_ == 0 && count >= 3) {
      switch (opcode) {
        case spv::OpTypeInt: case spv::OpTypeFloat: case spv::OpTypeVector: case spv::OpTypeArray:
        case spv::OpTypePointer:
          definitions_[word(instruction, 1)] = instructions_.size();
          break;
        case spv::OpConstant: case spv::OpVariable:
          definitions_[word(instruction, 2)] = instructions_.size();
          break;
        default:
          break;
      }
    }
    instructions_.push_back(instruction);
    offset += count;
  }
  if (firstFunction_ == 0) return fail("the module has no function");
  return true;
}

// The pointer stays valid while planning, as instructions_ no longer grows after parse().
const Instruction* Rewriter::definition(std::uint32_t id) const {
  const auto found = definitions_.find(id);
  return found == definitions_.end() ? nullptr : &instructions_[found->second];
}

// Returns the id of a type with these operands, preferring one the module declares, then one made
// earlier, because SPIR-V does not allow a vector type to be declared twice. The count is two more
// than the operands, for the opcode word and the result id.
std::uint32_t Rewriter::type(spv::Op opcode, std::vector<std::uint32_t> operands) {
  for (std::size_t i = 0; i < firstFunction_; ++i) {
    const Instruction& candidate = instructions_[i];
    if (candidate.opcode != opcode || candidate.count != operands.size() + 2) continue;
    bool same = true;
    for (std::size_t k = 0; k < operands.size(); ++k) same = same && word(candidate, k + 2) == operands[k];
    if (same) return word(candidate, 1);
  }
  for (const NewType& made : newTypes_)
    if (made.opcode == opcode && made.operands == operands) return made.id;
  // Operand types are requested before the types built on them, so newTypes_ is already in a valid
  // declaration order.
  newTypes_.push_back({opcode, std::move(operands), bound_++});
  return newTypes_.back().id;
}

// Follows variable, pointer type, optional array and element down to the scalar type. For a
// float2[3] input to be widened to 4, components is 2, vertices 3, wideElement float4 and wideType
// float4[3]. It reads the original declarations, so an input listed twice is planned afresh each
// time.
bool Rewriter::plan(const SpirvWidenedInput& input) {
  const std::string name = "input " + std::to_string(input.variable);
  const Instruction* variable = definition(input.variable);
  if (!variable || variable->opcode != spv::OpVariable || word(*variable, 3) != spv::StorageClassInput)
    return fail(name + " is not an input variable");
  const Instruction* pointer = definition(word(*variable, 1));
  if (!pointer || pointer->opcode != spv::OpTypePointer || pointer->count != 4)
    return fail(name + " has no pointer type");
  Widening w;
  w.narrowElement = word(*pointer, 3);
  const Instruction* declared = definition(w.narrowElement);
  std::uint32_t length = 0;
  if (declared && declared->opcode == spv::OpTypeArray) {
    length = word(*declared, 3);
    const Instruction* constant = definition(length);
    // Four words mean a literal of a single word, so word 3 is the whole length.
    if (!constant || constant->opcode != spv::OpConstant || constant->count != 4)
      return fail(name + " is an array without a constant length");
    w.vertices = word(*constant, 3);
    // The limit also bounds the code emitted for loading a whole array, which grows with the
    // vertices.
    if (w.vertices == 0 || w.vertices > kMostVertices) return fail(name + " is an array of more values than vertices");
    w.narrowElement = word(*declared, 2);
    declared = definition(w.narrowElement);
  }
  std::uint32_t base = w.narrowElement;
  if (declared && declared->opcode == spv::OpTypeVector) {
    base = word(*declared, 2);
    w.components = word(*declared, 3);
  } else if (declared && (declared->opcode == spv::OpTypeFloat || declared->opcode == spv::OpTypeInt)) {
    w.components = 1;
  } else {
    return fail(name + " is neither a scalar nor a vector");
  }
  if (input.components > kMostComponents) return fail(name + ": a value has at most four components");
  // An input that is already wide enough is a success and gets no entry, so its declaration and
  // reads are copied as they are.
  if (input.components <= w.components) return true;
  w.wideElement = type(spv::OpTypeVector, {base, input.components});
  // An array type names its length by the constant's id, so the wide array shares the constant of
  // the narrow one.
  w.wideType = w.vertices ? type(spv::OpTypeArray, {w.wideElement, length}) : w.wideElement;
  w.widePointer = type(spv::OpTypePointer, {spv::StorageClassInput, w.wideType});
  if (w.vertices) w.wideElementPointer = type(spv::OpTypePointer, {spv::StorageClassInput, w.wideElement});
  widenings_[input.variable] = w;
  return true;
}

// Appends one instruction; the length is one more than the operands, for the opcode word itself.
void Rewriter::emit(spv::Op opcode, const std::vector<std::uint32_t>& operands) {
  out_.push_back(static_cast<std::uint32_t>(operands.size() + 1) << kWordCountShift | opcode);
  out_.insert(out_.end(), operands.begin(), operands.end());
}

// Defines result as the first components of wide. A single component must be extracted, since a
// shuffle yields a vector; otherwise the shuffle takes the same vector twice and indexes 0, 1 and
// so on choose from the first. A float2 out of a float4 uses 0 and 1.
void Rewriter::emitNarrowing(std::uint32_t type, std::uint32_t result, std::uint32_t wide, std::uint32_t components) {
  if (components == 1) {
    emit(spv::OpCompositeExtract, {type, result, wide, 0});
    return;
  }
  std::vector<std::uint32_t> operands{type, result, wide, wide};
  for (std::uint32_t c = 0; c < components; ++c) operands.push_back(c);
  emit(spv::OpVectorShuffle, operands);
}

// One forward pass is enough to track pointers, as SPIR-V puts an access chain ahead of the loads
// that use it. On failure out_ is left half-built and run() does not hand it over.
bool Rewriter::rewriteFunctions() {
  std::map<std::uint32_t, WidenedPointer> pointers;
  for (const auto& [variable, widening] : widenings_) pointers[variable] = {&widening, widening.vertices == 0};
  for (std::size_t i = firstFunction_; i < instructions_.size(); ++i) {
    const Instruction& instruction = instructions_[i];
    switch (instruction.opcode) {
      case spv::OpAccessChain:
      case spv::OpInBoundsAccessChain: {
        const auto base = pointers.find(word(instruction, 3));
        // One index into a per-vertex array gives a vertex's value; any other chain a component,
        // whose type does not change.
        if (base != pointers.end() && !base->second.toValue && instruction.count == 5) {
          const Widening& w = *base->second.widening;
          emit(instruction.opcode, {w.wideElementPointer, word(instruction, 2), word(instruction, 3), word(instruction, 4)});
          pointers[word(instruction, 2)] = {&w, true};
        } else {
          copy(instruction);
        }
        break;
      }
      case spv::OpLoad: {
        const auto source = pointers.find(word(instruction, 3));
        if (source == pointers.end()) {
          copy(instruction);
          break;
        }
        const Widening& w = *source->second.widening;
        const std::uint32_t type = word(instruction, 1);
        const std::uint32_t result = word(instruction, 2);
        // The wide value gets a fresh id and the narrowed one takes the load's original id, so
        // later instructions need no change.
        const std::uint32_t loaded = bound_++;
        // The pointer and any memory operands stay.
        std::vector<std::uint32_t> load{source->second.toValue ? w.wideElement : w.wideType, loaded};
        load.insert(load.end(), in_.begin() + static_cast<std::ptrdiff_t>(instruction.offset + 3),
                    in_.begin() + static_cast<std::ptrdiff_t>(instruction.offset + instruction.count));
        emit(spv::OpLoad, load);
        if (source->second.toValue) {
          emitNarrowing(type, result, loaded, w.components);
          break;
        }
        // The whole array: each vertex's value narrowed, then put together again.
        std::vector<std::uint32_t> construct{type, result};
        // Each vertex takes two fresh ids, one for the wide value and one for the narrow. Three
        // vertices give three pairs of instructions, then one construct of the original array type
        // under the original id.
        for (std::uint32_t v = 0; v < w.vertices; ++v) {
          const std::uint32_t value = bound_++;
          emit(spv::OpCompositeExtract, {w.wideElement, value, loaded, v});
          construct.push_back(bound_++);
          emitNarrowing(w.narrowElement, construct.back(), value, w.components);
        }
        emit(spv::OpCompositeConstruct, construct);
        break;
      }
      default:
        // These uses would meet a pointer of a different type than they were written for, so the
        // rewrite is refused.
        for (const std::size_t k : pointerOperands(instruction))
          if (pointers.count(word(instruction, k)))
            return fail("a widened input is used by an instruction of opcode " + std::to_string(instruction.opcode));
        copy(instruction);
        break;
    }
  }
  return true;
}

bool Rewriter::run(const std::vector<SpirvWidenedInput>& inputs, std::vector<std::uint32_t>& out) {
  if (!parse()) return false;
  for (const SpirvWidenedInput& input : inputs)
    if (!plan(input)) return false;
  // Leaves out empty, which tells the caller that the module can stay as it is.
  if (widenings_.empty()) return true;

  out_.assign(in_.begin(), in_.begin() + kHeaderWords);
  for (std::size_t i = 0; i < firstFunction_; ++i) {
    // Names, decorations and entry-point interfaces refer to the variable by id and stay correct,
    // because it is declared again under the same id.
    const Instruction& instruction = instructions_[i];
    // The widened variables are declared again after the types they now take.
    if (instruction.opcode != spv::OpVariable || !widenings_.count(word(instruction, 2))) copy(instruction);
  }
  for (const NewType& made : newTypes_) {
    std::vector<std::uint32_t> operands{made.id};
    operands.insert(operands.end(), made.operands.begin(), made.operands.end());
    emit(made.opcode, operands);
  }
  for (const auto& [variable, widening] : widenings_)
    emit(spv::OpVariable, {widening.widePointer, variable, spv::StorageClassInput});
  if (!rewriteFunctions()) return false;
  // Only now is the bound final, since rewriting the loads takes new ids too.
  out_[kBoundWord] = bound_;
  out = std::move(out_);
  return true;
}

}  // namespace

bool widenSpirvInputs(std::vector<std::uint32_t>& module, const std::vector<SpirvWidenedInput>& inputs,
                      std::string* why) {
  Rewriter rewriter(module);
  std::vector<std::uint32_t> rewritten;
  if (!rewriter.run(inputs, rewritten)) {
    if (why) *why = rewriter.why();
    return false;
  }
  // An empty result means nothing needed widening; the move comes after the rewriter's last read
  // of the module.
  if (!rewritten.empty()) module = std::move(rewritten);
  return true;
}
