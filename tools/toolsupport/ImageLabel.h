#pragma once
// A line of light text laid over a strip of an image, for the contact sheets.

#include "tools/toolsupport/PngFile.h"
#include "tools/toolsupport/TextSetter.h"

#include <string>

namespace datagen {

// The text blended in near-white over the strip of the given size at (left, top), its baseline
// 8 pixels above the strip's bottom and 6 pixels in; the strip is clipped to the image.
void drawImageLabel(RgbaImage& image, const TextSetter& font, int left, int top, int width, int height,
                    const std::string& text);

}  // namespace datagen
