/*
 * Renders the text cards as straight-alpha images paired with file names. Every card goes through
 * setLines, which measures its lines to size the canvas, draws them into separate coverage masks,
 * and joins those masks to make one blurred shadow. The shadow is composited first and the
 * coloured lines over it. Measuring and drawing must use the same font, size and tracking, or the
 * text would no longer fit the canvas computed for it.
 */
#include "tools/texgen/CardArt.h"

#include <algorithm>
#include <memory>

#include "tools/texgen/GreetingNames.h"
#include "tools/toolsupport/TextSetter.h"
#include "tools/toolsupport/Vec3.h"

namespace texgen {
namespace {

using datagen::CoverageMask;
using datagen::RgbaImage;
using datagen::TextSetter;
using datagen::Vec3;

// Must exceed the reach of the shadow, or its edge would be cut off: two blur passes of radius 6
// spread it by up to 12 pixels.
constexpr int margin = 28;
constexpr int shadowRadius = 6;

struct TextLine {
  std::string font;
  int size;
  int tracking;
  std::string text;
  Vec3 colour;
  int gapAfter = 0;
};

const Vec3 white{1.0f, 1.0f, 1.0f};
const Vec3 pale{0.75f, 0.82f, 0.95f};

std::string fontPath(const std::string& name) { return std::string(datagen::dejaVuFolder) + name; }

// One box-blur pass along a row or column of count values spaced by stride (running sum).
void boxPass(const uint8_t* source, uint8_t* target, int count, int stride, int radius) {
  int sum = 0;
  auto value = [&](int i) { return source[static_cast<ptrdiff_t>(std::clamp(i, 0, count - 1)) * stride]; };
  // The first window is centred on index 0. Indices outside the line are clamped, so the end
  // values repeat instead of the edge fading to zero.
  for (int k = -radius; k <= radius; ++k) sum += value(k);
  for (int i = 0; i < count; ++i) {
    target[static_cast<ptrdiff_t>(i) * stride] = static_cast<uint8_t>(sum / (2 * radius + 1));
    // Slides the window by one: the value entering on the right is added and the one leaving on
    // the left removed, so the cost does not grow with the radius. The source is read again behind
    // the write position, so source and target must be different buffers.
    sum += value(i + radius + 1) - value(i - radius);
  }
}

// Two passes of a horizontal and vertical box blur.
CoverageMask blur(const CoverageMask& source, int radius) {
  CoverageMask a = source;
  CoverageMask b(source.width, source.height);
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < a.height; ++y) boxPass(&a.at(0, y), &b.at(0, y), a.width, 1, radius);
    // The horizontal result in b is blurred down the columns back into a, leaving a ready for the
    // next pass. A step of a.width moves down one row, which relies on rows being tightly packed.
    for (int x = 0; x < a.width; ++x) boxPass(&b.at(x, 0), &a.at(x, 0), a.height, a.width, radius);
  }
  return a;
}

// Straight-alpha "over" of a coloured coverage onto the image, the mask's row 0 at row top.
void composite(RgbaImage& image, const CoverageMask& mask, int top, Vec3 colour, float opacity) {
  const float source[3] = {colour.x * 255.0f, colour.y * 255.0f, colour.z * 255.0f};
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) {
      float a = mask.at(x, y) / 255.0f * opacity;
      // Skipping zero coverage keeps the colour of untouched pixels and guarantees that the
      // division by out below is never by zero.
      if (a <= 0.0f) continue;
      uint8_t* pixel = image.at(x, top + y);
      float below = pixel[3] / 255.0f;
      // The colours are weighted by their share of the combined alpha. Coverage 0.5 over alpha 0.5
      // gives 0.75, so the new colour counts for 0.5 / 0.75, two thirds. The added 0.5 rounds to
      // nearest.
      float out = a + below * (1.0f - a);
      for (int c = 0; c < 3; ++c)
        pixel[c] = static_cast<uint8_t>((source[c] * a + pixel[c] * below * (1.0f - a)) / out + 0.5f);
      pixel[3] = static_cast<uint8_t>(out * 255.0f + 0.5f);
    }
}

// Lays the lines out centred (or left-aligned) on a canvas of at least the given size.
RgbaImage setLines(const std::vector<TextLine>& lines, bool centred, int minWidth = 0, int minHeight = 0) {
  std::vector<std::unique_ptr<TextSetter>> setters;
  int width = minWidth;
  int height = 2 * margin;
  for (const TextLine& line : lines) {
    // Setters are kept in line order, so setters[i] belongs to lines[i] when the drawing loop
    // below reuses them.
    setters.push_back(std::make_unique<TextSetter>(fontPath(line.font), line.size));
    width = std::max(width, setters.back()->measure(line.text, line.tracking) + 2 * margin);
    // The height adds up just as top advances in the drawing loop, so the bands stay inside the
    // canvas.
    height += setters.back()->ascender() + setters.back()->descender() + line.gapAfter;
  }
  height = std::max(height, minHeight);
  RgbaImage image(width, height);
  // Transparent pixels carry the text colour so that filtering leaves no dark fringe.
  for (int i = 0; i < width * height; ++i) {
    image.pixels[static_cast<size_t>(i) * 4 + 0] = 255;
    image.pixels[static_cast<size_t>(i) * 4 + 1] = 255;
    image.pixels[static_cast<size_t>(i) * 4 + 2] = 255;
  }
  // Each line is set into its own band; their union casts the shadow.
  std::vector<CoverageMask> bands;
  std::vector<int> bandTops;
  CoverageMask all(width, height);
  int top = margin;
  for (size_t i = 0; i < lines.size(); ++i) {
    const TextSetter& setter = *setters[i];
    CoverageMask band(width, setter.ascender() + setter.descender());
    int lineWidth = setter.measure(lines[i].text, lines[i].tracking);
    int x = centred ? (width - lineWidth) / 2 : margin;
    // The baseline lies one ascender below the top of the band, which leaves exactly the descender
    // beneath it.
    setter.draw(band, x, setter.ascender(), lines[i].text, lines[i].tracking);
    for (int y = 0; y < band.height; ++y)
      for (int bx = 0; bx < width; ++bx)
        all.at(bx, top + y) = static_cast<uint8_t>(std::min(255, all.at(bx, top + y) + band.at(bx, y)));
    bandTops.push_back(top);
    top += band.height + lines[i].gapAfter;
    bands.push_back(std::move(band));
  }
  // The mask covers the whole canvas and is placed without an offset, so the shadow surrounds the
  // letters evenly. It has to go down before the text, which would otherwise be darkened.
  composite(image, blur(all, shadowRadius), 0, {0.0f, 0.0f, 0.02f}, 0.7f);
  for (size_t i = 0; i < lines.size(); ++i) composite(image, bands[i], bandTops[i], lines[i].colour, 1.0f);
  return image;
}

RgbaImage creditCard(const std::string& role, const std::string& name) {
  return setLines({{"DejaVuSans.ttf", 30, 8, role, pale, 2},
                   {"DejaVuSans-Bold.ttf", 76, 4, name, white}},
                  false);
}

RgbaImage greetingsList() {
  // The heading is always present, so an empty list of names still gives a card.
  std::vector<TextLine> lines = {{"DejaVuSans-Bold.ttf", 56, 6, "greetings to", pale, 40}};
  for (const std::string& name : greetingNames())
    lines.push_back({"DejaVuSans.ttf", 38, 1, name, white, 19});
  // Left-aligned on a canvas at least 640 wide; a longer name widens it.
  return setLines(lines, false, 640);
}

}  // namespace

std::vector<NamedImage> renderCards() {
  std::vector<NamedImage> cards;
  cards.push_back({"durnel.png", setLines({{"DejaVuSans-Bold.ttf", 150, 12, "=DURNEL=", white, 6},
                                           {"DejaVuSans.ttf", 46, 18, "presents", pale}},
                                          true)});
  cards.push_back({"halvane.png", setLines({{"DejaVuSerif-Bold.ttf", 180, 10, "Halvane", white, 4},
                                            {"DejaVuSans.ttf", 38, 16, "a real-time journey", pale}},
                                           true)});
  const std::pair<const char*, const char*> credits[] = {
      {"PO-RIN.png", "code"},     {"GLIMB.png", "music"},     {"SANDO.png", "graphics"},
      {"QUELLOR.png", "direction"}, {"TEMBRA.png", "models"}, {"KIRRAN.png", "shaders"},
      {"OSTERVALE.png", "support"}};
  for (const auto& [file, role] : credits) {
    std::string name(file);
    // Drops the four characters of the extension, so the file name without it is also the name
    // printed on the card. An entry in the table must therefore end in a three-letter extension
    // with its dot.
    name.resize(name.size() - 4);
    cards.push_back({file, creditCard(role, name)});
  }
  cards.push_back({"SEEYOU.png", setLines({{"DejaVuSans-Bold.ttf", 160, 18, "SEE YOU", white}}, true)});
  cards.push_back({"greetings.png", greetingsList()});
  return cards;
}

}  // namespace texgen
