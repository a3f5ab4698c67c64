/*
 * Projects world-space triangles and dots orthographically into a square region of an image.
 * toView turns a point into pixel coordinates plus a distance along the view direction, and plot
 * uses that distance to let the nearest surface win. The depth buffer belongs to the object and
 * covers just its region, so one rasteriser should draw everything that is meant to overlap in a
 * view.
 */
#include "tools/meshgen/FlatRasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace meshgen {

FlatRasterizer::FlatRasterizer(RgbaImage& image, const PreviewView& view)
    : image_(image),
      view_(view),
      depth_(static_cast<size_t>(view.size) * view.size, std::numeric_limits<float>::max()) {
  view_.forward = normalize(view.forward);
  Vec3 worldUp{0.0f, 1.0f, 0.0f};
  // Looking nearly straight up or down, the cross product with the y axis would be close to zero,
  // so z stands in as up.
  if (std::fabs(dot(worldUp, view_.forward)) > 0.99f) worldUp = {0.0f, 0.0f, 1.0f};
  // Left-handed basis as the engine's cameras build it.
  right_ = normalize(cross(worldUp, view_.forward));
  up_ = cross(view_.forward, right_);
}

Vec3 FlatRasterizer::toView(Vec3 p) const {
  Vec3 d = p - view_.target;
  float half = static_cast<float>(view_.size) * 0.5f;
  // The y term is subtracted because image rows grow downward.
  return {half + dot(d, right_) * view_.scale, half - dot(d, up_) * view_.scale, dot(d, view_.forward)};
}

void FlatRasterizer::plot(int x, int y, float depth, Vec3 colour) {
  // x and y are relative to the region, so this test also keeps drawing out of neighbouring tiles.
  if (x < 0 || y < 0 || x >= view_.size || y >= view_.size) return;
  float& stored = depth_[static_cast<size_t>(y) * view_.size + x];
  // At equal depth the earlier pixel stays.
  if (depth >= stored) return;
  stored = depth;
  uint8_t* pixel = image_.at(view_.left + x, view_.top + y);
  pixel[0] = static_cast<uint8_t>(std::clamp(colour.x, 0.0f, 1.0f) * 255.0f + 0.5f);
  pixel[1] = static_cast<uint8_t>(std::clamp(colour.y, 0.0f, 1.0f) * 255.0f + 0.5f);
  pixel[2] = static_cast<uint8_t>(std::clamp(colour.z, 0.0f, 1.0f) * 255.0f + 0.5f);
  pixel[3] = 255;
}

bool FlatRasterizer::triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 colour) {
  Vec3 p0 = toView(a);
  Vec3 p1 = toView(b);
  Vec3 p2 = toView(c);
  // Image rows grow downward, so a clockwise triangle on screen has a positive area here.
  float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  // For (0,0), (10,0), (0,10) the area is 100; swapping the last two gives -100 and the triangle
  // is culled. Dropping zero also protects the division by area below.
  if (area <= 0.0f) return false;
  Vec3 normal = normalize(cross(b - a, c - a));
  // The light leans towards the viewer, so it shifts with the view direction.
  Vec3 light = normalize(Vec3{-0.4f, 0.8f, 0.0f} * 1.0f - view_.forward * 0.6f);
  float shade = 0.28f + 0.72f * std::max(0.0f, dot(normal, light));
  Vec3 lit = colour * shade;
  int minX = static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x})));
  int maxX = static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x})));
  int minY = static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y})));
  int maxY = static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y})));
  minX = std::max(minX, 0);
  minY = std::max(minY, 0);
  maxX = std::min(maxX, view_.size - 1);
  maxY = std::min(maxY, view_.size - 1);
  for (int y = minY; y <= maxY; ++y) {
    for (int x = minX; x <= maxX; ++x) {
      float px = static_cast<float>(x) + 0.5f;
      float py = static_cast<float>(y) + 0.5f;
      // Each weight is twice the area of the triangle formed by the pixel centre and the edge
      // opposite that corner. Inside, the three are non-negative and add up to area, so dividing
      // by it interpolates depth.
      float w0 = (p1.x - px) * (p2.y - py) - (p2.x - px) * (p1.y - py);
      float w1 = (p2.x - px) * (p0.y - py) - (p0.x - px) * (p2.y - py);
      float w2 = (p0.x - px) * (p1.y - py) - (p1.x - px) * (p0.y - py);
      if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
      float depth = (w0 * p0.z + w1 * p1.z + w2 * p2.z) / area;
      plot(x, y, depth, lit);
    }
  }
  return true;
}

void FlatRasterizer::marker(Vec3 p, Vec3 colour, int radius) {
  Vec3 s = toView(p);
  // Fills a disc at a depth in front of ordinary geometry, so the dot shows through triangles
  // drawn before or after it.
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (dx * dx + dy * dy <= radius * radius)
        plot(static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy, -1e30f, colour);
}

}  // namespace meshgen
