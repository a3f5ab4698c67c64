#pragma once
// A scene's place in the demo's scene list, and the timeline section whose begin makes it
// current.

#include <array>
#include <cstdint>
#include <string_view>

enum SceneIndex : std::int32_t {
  SceneCosmicGate = 0,
  SceneCrystals = 1,
  SceneMetaballs = 2,
  SceneJalousies = 3,
  ScenePlates = 4,
  SceneCount = 5,
};

// By SceneIndex.
inline constexpr std::array<std::string_view, SceneCount> sceneSectionNames = {
    "Helm + Tunel", "Krysztalki + obelisk", "Bloby", "Kalejdoskop", "Gostek"};
