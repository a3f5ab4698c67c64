#pragma once
// The post chains the five scenes queue every frame, with their parameters (the VHS entries at
// strength 0, as for most of their frames), and the name of each entry's effect.

#include "toolkit/PostEffectEntry.h"

#include <vector>

namespace postchain {

struct SceneChain {
  const char* scene;
  std::vector<PostEffectEntry> entries;
};

const std::vector<SceneChain>& sceneChains();

const char* effectName(PostEffectType type);

}  // namespace postchain
