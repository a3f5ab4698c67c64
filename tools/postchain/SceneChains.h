#pragma once
// The post chains the five scenes queue, as the scenes give them for most of their frames (the
// VHS entries at strength 0), and the name of each entry's effect.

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
