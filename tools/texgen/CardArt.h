#pragma once
// The overlay images: title cards, credit cards, the closing card and the greetings list.
// Authored for a 1080-line screen: 8-bit RGBA, straight alpha, white text with a soft shadow,
// a transparent margin all round.

#include <string>
#include <utility>
#include <vector>

#include "tools/toolsupport/PngFile.h"

namespace texgen {

struct NamedImage {
  std::string fileName;
  datagen::RgbaImage image;
};

// Every card under its file name, in a fixed order.
std::vector<NamedImage> renderCards();

}  // namespace texgen
