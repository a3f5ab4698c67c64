/*
 * Sets the text into a strip-sized coverage mask, then blends near-white into the image's colour
 * channels by that coverage.
 */
#include "tools/toolsupport/ImageLabel.h"

#include <algorithm>

namespace datagen {

namespace {

constexpr int kInset = 6;
constexpr int kBaselineLift = 8;
constexpr int kTextLevel = 235;

}  // namespace

void drawImageLabel(RgbaImage& image, const TextSetter& font, int left, int top, int width, int height,
                    const std::string& text) {
  CoverageMask mask(width, height);
  font.draw(mask, kInset, height - kBaselineLift, text);
  for (int y = 0; y < height && top + y < image.height; ++y)
    for (int x = 0; x < width && left + x < image.width; ++x) {
      uint8_t* pixel = image.at(left + x, top + y);
      const int value = mask.at(x, y);
      // Coverage 0 keeps the pixel and 255 gives 235; at 128 a value of 100 becomes 42780 / 255 =
      // 167. Alpha stays unchanged.
      for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>((pixel[c] * (255 - value) + kTextLevel * value) / 255);
    }
}

}  // namespace datagen
