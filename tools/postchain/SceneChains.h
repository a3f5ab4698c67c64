#pragma once
// The post chains the five scenes queue every frame, with their parameters (the VHS entries at
// strength 0, as for most of their frames), and the name of each entry's effect. The values are
// the ones the scenes' render code passes; a change there is made here too.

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
