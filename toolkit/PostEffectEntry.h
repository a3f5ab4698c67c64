#pragma once
// One queued post-processing step: the effect type and six parameters whose meaning depends on
// the type. A default entry draws nothing.

#include <cstdint>

enum class PostEffectType : std::int32_t {
  None = -1,
  DepthOfField = 0,
  Fxaa = 1,
  ToneMapping = 2,
  Ssao = 3,
  Bloom = 4,
  Feedback = 5,
  BrightnessAccumulation = 6,
  Grain = 7,
  Vhs = 8,
  ColorGrade = 9,
};

struct PostEffectEntry {
  PostEffectType type = PostEffectType::None;
  float param1 = 0.0f;
  float param2 = 0.0f;
  float param3 = 0.0f;
  float param4 = 0.0f;
  float param5 = 0.0f;
  float param6 = 0.0f;
};

// Writes the type's default parameters into the entry; the type field and the parameters the
// type has no default for are left as they are. Types without defaults change nothing.
void setPostEffectDefaults(PostEffectEntry& entry, PostEffectType type);
