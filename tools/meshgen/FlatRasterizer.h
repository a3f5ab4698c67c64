#pragma once
// A small CPU rasteriser for previews: flat-shaded triangles with depth test and back-face
// culling by the renderer's rule (clockwise on screen is front).

#include <vector>

#include "tools/toolsupport/PngFile.h"
#include "tools/toolsupport/Vec3.h"

namespace meshgen {

using datagen::RgbaImage;
using datagen::Vec3;

// Orthographic view of a region of an image: looks along forward at target; a world distance of
// 1 covers `scale` pixels.
struct PreviewView {
  Vec3 target;
  Vec3 forward;
  float scale = 1.0f;
  int left = 0;
  int top = 0;
  int size = 256;
};

class FlatRasterizer {
 public:
  FlatRasterizer(RgbaImage& image, const PreviewView& view);
  // Draws a triangle with normal-based shading; returns false when it was culled.
  bool triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 colour);
  void marker(Vec3 p, Vec3 colour, int radius);

 private:
  Vec3 toView(Vec3 p) const;
  void plot(int x, int y, float depth, Vec3 colour);

  RgbaImage& image_;
  PreviewView view_;
  Vec3 right_;
  Vec3 up_;
  std::vector<float> depth_;
};

}  // namespace meshgen
