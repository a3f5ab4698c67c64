/*
 * Finds or builds the GL pipeline for a chain of stages, keyed by the serial numbers of their
 * programs. On a miss, pipeline() drops the chains whose programs have died, then link() walks
 * from producer to consumer, swaps in variants where locations or widths differ, and has the GL
 * validate the result. Refusals are stored like successes, so a bad chain is not linked again at
 * the next draw.
 */
#include "platform/GlPipelineCache.h"

#include "platform/GlDevice.h"

#include <algorithm>

namespace {

// Same order as Stages: entry i is the bit for stages[i].
constexpr GLbitfield kStageBits[kGlGraphicsStages] = {GL_VERTEX_SHADER_BIT, GL_TESS_CONTROL_SHADER_BIT,
                                                      GL_TESS_EVALUATION_SHADER_BIT, GL_GEOMETRY_SHADER_BIT,
                                                      GL_FRAGMENT_SHADER_BIT};

}  // namespace

GLuint GlPipelineCache::pipeline(GlDevice& gl, const Stages& stages, std::string* why) {
  ++lookups_;
  std::array<std::uint64_t, kGlGraphicsStages> key{};
  // Serials start at 1, so 0 can mark an absent stage. Unlike an address, a serial is not reused
  // after its program is freed.
  for (UINT i = 0; i < kGlGraphicsStages; ++i) key[i] = stages[i] ? stages[i]->serial : 0;
  auto it = chains_.find(key);
  if (it == chains_.end()) {
    gl.makeCurrent();
    forgetDeadChains();
    it = chains_.emplace(key, link(gl, stages)).first;
  }
  // A chain that linked has an empty refusal, so this also clears an old reason.
  if (why) *why = it->second.refusal;
  return it->second.pipeline;
}

GlPipelineCache::Chain GlPipelineCache::link(GlDevice& gl, const Stages& stages) {
  Chain chain;
  std::array<GLuint, kGlGraphicsStages> programs{};
  const GlShaderProgram* producer = nullptr;
  for (UINT i = 0; i < kGlGraphicsStages; ++i) {
    const GlShaderProgram* stage = stages[i];
    if (!stage) continue;
    // Held weakly so that the cache does not keep programs alive; expiry is what marks the chain
    // as dead.
    chain.stages.push_back(stage->weak_from_this());
    const GlShaderProgram* used = stage;
    if (producer) {
      bool inPlace = true;
      for (const GlStageValue& input : stage->inputs) {
        const GLint location = glProducerLocation(producer->outputs, input);
        if (location < 0) {
          chain.refusal = std::string("the ") + glStageName(stage->stage) + " stage reads " + glValueName(input) +
                          ", which the " + glStageName(producer->stage) + " stage does not write";
          return chain;
        }
        // The dereference holds because a location of 0 or more means glProducerValue found an
        // output.
        inPlace = inPlace && static_cast<UINT>(location) == input.location &&
                  !glReadsNarrower(*glProducerValue(producer->outputs, input), input);
      }
      if (!inPlace) {
        auto variant = gl.shaders.variant(gl, *stage, producer->outputs);
        if (!variant) {
          chain.refusal = std::string("the ") + glStageName(stage->stage) + " stage cannot be built to read the " +
                          glStageName(producer->stage) + " stage's values";
          return chain;
        }
        used = variant.get();
        chain.variants.push_back(std::move(variant));
      }
    }
    programs[i] = used->program;
    // The next stage is matched against the program that really runs, which may be the variant.
    producer = used;
  }

  glCreateProgramPipelines(1, &chain.pipeline);
  for (UINT i = 0; i < kGlGraphicsStages; ++i)
    if (programs[i]) glUseProgramStages(chain.pipeline, kStageBits[i], programs[i]);
  glValidateProgramPipeline(chain.pipeline);
  GLint valid = GL_FALSE;
  glGetProgramPipelineiv(chain.pipeline, GL_VALIDATE_STATUS, &valid);
  if (!valid) {
    GLchar log[1024] = {};
    glGetProgramPipelineInfoLog(chain.pipeline, sizeof log, nullptr, log);
    chain.refusal = std::string("the GL refuses the chain of stages: ") + log;
    glDeleteProgramPipelines(1, &chain.pipeline);
    // Zero is what pipeline() returns for a refusal, and the GL ignores it in later deletions.
    chain.pipeline = 0;
  }
  return chain;
}

void GlPipelineCache::forgetDeadChains() {
  std::erase_if(chains_, [](const auto& entry) {
    const Chain& chain = entry.second;
    const bool dead = std::any_of(chain.stages.begin(), chain.stages.end(), [](const auto& s) { return s.expired(); });
    // Erasing the entry also releases its variants, whose destructors delete GL programs, so the
    // context must be current here.
    if (dead) glDeleteProgramPipelines(1, &chain.pipeline);
    return dead;
  });
}

void GlPipelineCache::clear() {
  for (const auto& [key, chain] : chains_) glDeleteProgramPipelines(1, &chain.pipeline);
  chains_.clear();
}
