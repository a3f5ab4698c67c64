#include "tools/postchain/SceneChains.h"

#include <cstddef>
#include <initializer_list>

namespace postchain {

namespace {

// An entry with the type's defaults, then the given parameters from the first on.
PostEffectEntry entry(PostEffectType type, std::initializer_list<float> params = {}) {
  PostEffectEntry e;
  e.type = type;
  setPostEffectDefaults(e, type);
  float* fields[] = {&e.param1, &e.param2, &e.param3, &e.param4, &e.param5, &e.param6};
  std::size_t i = 0;
  for (float p : params) *fields[i++] = p;
  return e;
}

constexpr float kQuarterTurn = 0.7853982f;

}  // namespace

const std::vector<SceneChain>& sceneChains() {
  using enum PostEffectType;
  static const std::vector<SceneChain> chains = {
      {"CosmicGate",
       {entry(Ssao, {0.035f, 4.0f, 0.3f, 1.0f, 0.008f, 0.0f}), entry(DepthOfField, {0.22f, 5.0f, 0.1607f}),
        entry(ToneMapping, {1.0f}), entry(Fxaa), entry(ColorGrade), entry(Grain, {8.0f, 0.0f}),
        entry(Vhs, {0.0f, 0.0f})}},
      {"Crystals",
       {entry(Ssao, {0.03f, 8.0f, 0.3f, 2.0f}), entry(DepthOfField), entry(ToneMapping, {1.0f}), entry(Fxaa),
        entry(BrightnessAccumulation, {40.0f, 0.05f, kQuarterTurn, -kQuarterTurn}),
        entry(Bloom, {0.5f, 2.0f, 1.5f, 1.0f, 1.0f, 50.0f}), entry(ColorGrade)}},
      {"Metaballs",
       {entry(Ssao, {0.1f, 1.2f, 0.02f, 1.0f, 0.008f, 0.0f}), entry(DepthOfField, {0.35f, 3.5f, 0.1607f}),
        entry(ToneMapping, {1.0f}), entry(ColorGrade), entry(Fxaa)}},
      {"Jalousies",
       {entry(Ssao), entry(DepthOfField, {0.77f, 24.0f, 0.2f}), entry(ToneMapping, {1.0f}), entry(Fxaa),
        entry(ColorGrade), entry(Grain, {8.0f, 0.0f}), entry(Vhs, {0.0f, 0.0f})}},
      {"Plates",
       {entry(Ssao), entry(Feedback, {0.1f, 1.2f}), entry(DepthOfField, {0.12f, 5.0f, 0.1607f}),
        entry(ToneMapping, {1.5f}), entry(Fxaa), entry(ColorGrade), entry(Vhs, {0.0f, 0.0f}),
        entry(Grain, {8.0f, 1.0f})}},
  };
  return chains;
}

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
