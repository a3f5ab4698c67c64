#pragma once
// GL program pipelines, one per chain of stages drawn together, made on the chain's first draw.
// Stages meet by semantic: where a consumer declares its inputs at other locations than its
// producer writes them, the chain runs a variant of the consumer that reads them there.

#include "platform/GlShaderProgram.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GlDevice;

class GlPipelineCache {
public:
  // Vertex, hull, domain, geometry and pixel stage; null where absent.
  using Stages = std::array<const GlShaderProgram*, kGlGraphicsStages>;

  GlPipelineCache() = default;
  GlPipelineCache(const GlPipelineCache&) = delete;
  GlPipelineCache& operator=(const GlPipelineCache&) = delete;

  // The pipeline running the stages, or 0 with the reason in *why when they do not link (a
  // consumer reads a value its producer does not write, or the GL refuses the pipeline). A chain
  // is linked once; its result is kept while its stages live.
  GLuint pipeline(GlDevice& gl, const Stages& stages, std::string* why = nullptr);
  // Deletes every pipeline and variant; the device's context must be current.
  void clear();
  // How many times a chain has been asked for (once per draw after a stage's program changed).
  std::uint64_t lookups() const { return lookups_; }

private:
  struct Chain {
    GLuint pipeline = 0;
    std::string refusal;
    std::vector<std::weak_ptr<const GlShaderProgram>> stages;  // the ones present
    std::vector<std::shared_ptr<GlShaderProgram>> variants;
  };
  static Chain link(GlDevice& gl, const Stages& stages);
  void forgetDeadChains();

  std::map<std::array<std::uint64_t, kGlGraphicsStages>, Chain> chains_;
  std::uint64_t lookups_ = 0;
};
