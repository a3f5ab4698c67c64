/*
 * Gives an entry the starting values of one effect type. The numbers carry no names here:
 * PostStack::applyEntry decides which effect field each of param1 to param6 feeds, so a change to
 * the order in either switch has to be matched in the other.
 */
#include "toolkit/PostEffectEntry.h"

void setPostEffectDefaults(PostEffectEntry& entry, PostEffectType type) {
  switch (type) {
    case PostEffectType::DepthOfField:
      entry.param1 = 0.45f;
      entry.param2 = 5.0f;
      entry.param3 = 0.16071428f;
      break;
    case PostEffectType::ToneMapping:
      entry.param1 = 1.0f;
      break;
    case PostEffectType::Ssao:
      entry.param1 = 0.2f;
      entry.param2 = 8.0f;
      entry.param3 = 0.3f;
      entry.param4 = 1.0f;
      entry.param5 = 0.08f;
      break;
    case PostEffectType::Bloom:
      entry.param1 = 0.25f;
      entry.param2 = 2.0f;
      entry.param3 = 1.5f;
      entry.param4 = 1.0f;
      entry.param5 = 1.0f;
      entry.param6 = 50.0f;
      break;
    case PostEffectType::Feedback:
      entry.param1 = 0.1f;
      entry.param2 = 1.2f;
      break;
    case PostEffectType::BrightnessAccumulation:
      entry.param1 = 40.0f;
      entry.param2 = 0.05f;
      // These two become angle1 and angle2: a quarter of pi and its negative.
      entry.param3 = 0.7853982f;
      entry.param4 = -0.7853982f;
      break;
    case PostEffectType::Grain:
      entry.param1 = 8.0f;
      entry.param2 = 0.0f;
      break;
    case PostEffectType::Vhs:
      entry.param1 = 1.0f;
      entry.param2 = 0.0f;
      break;
    // Fxaa and ColorGrade land here; applyEntry reads no parameters for them.
    default:
      break;
  }
}
