#include "production/plates/GreetingsScroll.h"

#include <algorithm>

namespace {

constexpr double kSpeed = 240.0;  // pixels per second on a 1080-line screen
constexpr double kStop = 144.0;   // pixels of a 1080-line screen
constexpr float kReferenceHeight = 1080.0f;

}  // namespace

float scrolledGreetingsY(float y, std::int32_t imageHeight, std::int32_t screenHeight, float dt) {
  const float scale = static_cast<float>(screenHeight) / kReferenceHeight;
  const double limit = kStop * scale - static_cast<double>(static_cast<float>(imageHeight) * scale);
  double next = y;
  if (next > limit) next -= kSpeed * scale * dt;
  return static_cast<float>(std::max(next, limit));
}
