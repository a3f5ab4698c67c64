/*
 * Collects the chains from the scenes' own postChain functions, so the entries stay those the
 * scenes define. chainOf() copies each fixed-size array into a vector, which lets chains of
 * different lengths share one list.
 */
#include "tools/postchain/SceneChains.h"

#include "production/cosmicgate/CosmicGate.h"
#include "production/crystals/Crystals.h"
#include "production/jalousies/Jalousies.h"
#include "production/metaballs/Metaballs.h"
#include "production/plates/Plates.h"

#include <array>
#include <cstddef>

namespace postchain {

namespace {

// The values the scenes pass for most of their frames: full exposure, no VHS distortion, the
// Metaballs camera at its start distance, the Plates grain faded in.
constexpr float kExposure = 1.0f;
constexpr float kMetaballsFocusDistance = 3.5f;
constexpr float kPlatesVhs[Plates::kPostParameterCount] = {};
// Elements past the two given are zero.
constexpr float kPlatesGrain[Plates::kPostParameterCount] = {8.0f, 1.0f};

template <std::size_t N>
SceneChain chainOf(const char* scene, const std::array<PostEffectEntry, N>& entries) {
  // The name is kept as a pointer, so it must outlive the list; the callers pass string literals.
  return {scene, {entries.begin(), entries.end()}};
}

}  // namespace

const std::vector<SceneChain>& sceneChains() {
  // Built on the first call and kept until the program ends, so references to it stay valid.
  static const std::vector<SceneChain> chains = {
      chainOf("CosmicGate", CosmicGate::postChain(kExposure, 0.0f, 0.0f)),
      chainOf("Crystals", Crystals::postChain()),
      chainOf("Metaballs", Metaballs::postChain(kMetaballsFocusDistance)),
      chainOf("Jalousies", Jalousies::postChain(0.0f, 0.0f)),
      chainOf("Plates", Plates::postChain(kPlatesVhs, kPlatesGrain)),
  };
  return chains;
}

// An enumerator without a case comes back as "None", and the default label can keep the compiler
// from warning about it, so a new effect needs its own line here.
const char* effectName(PostEffectType type) {
  switch (type) {
    case PostEffectType::DepthOfField: return "DepthOfField";
    case PostEffectType::Fxaa: return "Fxaa";
    case PostEffectType::ToneMapping: return "ToneMapping";
    case PostEffectType::Ssao: return "Ssao";
    case PostEffectType::Bloom: return "Bloom";
    case PostEffectType::Feedback: return "Feedback";
    case PostEffectType::BrightnessAccumulation: return "BrightnessAccumulation";
    case PostEffectType::Grain: return "Grain";
    case PostEffectType::Vhs: return "Vhs";
    case PostEffectType::ColorGrade: return "ColorGrade";
    default: return "None";
  }
}

}  // namespace postchain
