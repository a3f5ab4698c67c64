/*
 * Builds one tall image in two bands: a grid of labelled model tiles on top and the PNG cards
 * below. The cards are loaded before the sheet is allocated, because its height depends on the
 * greetings card. Each model is built afresh, framed by its own bounds and rasterised straight
 * into its tile, while cards are shrunk and blended over a checker pattern. All drawing goes into
 * the one sheet at absolute pixel positions, so the layout arithmetic in makeContactSheet keeps
 * the pieces apart.
 */
#include "tools/meshgen/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/meshgen/FlatRasterizer.h"
#include "tools/meshgen/Models.h"
#include "tools/toolsupport/ImageLabel.h"
#include "tools/toolsupport/TextSetter.h"

namespace meshgen {
namespace {

using datagen::RgbaImage;
using datagen::TextSetter;

// Must stay columns * tileSize (4 * 512), or the model grid no longer spans the sheet exactly.
constexpr int sheetWidth = 2048;
constexpr int tileSize = 512;
constexpr int columns = 4;
constexpr int labelHeight = 28;
constexpr int greetingsScaleDivisor = 8;
constexpr int cardScaleDivisor = 2;

const Vec3 palette[] = {{0.78f, 0.74f, 0.68f}, {1.0f, 0.55f, 0.25f}, {0.35f, 0.75f, 0.8f},
                        {0.72f, 0.55f, 0.85f}, {0.55f, 0.8f, 0.4f},  {0.9f, 0.35f, 0.4f},
                        {0.45f, 0.5f, 0.95f},  {0.85f, 0.8f, 0.35f}};

Vec3 viewDirectionFor(const std::string& name) {
  if (name == "gate3.lwo") return {0.3f, -0.8f, 0.5f};
  if (name == "kask_separated.lwo") return {0.45f, -0.15f, 1.0f};
  if (name == "blobotron3.lwo") return {0.45f, -0.4f, 1.0f};
  if (name == "tet-v5_calibrated.lwo") return {1.0f, -0.45f, 0.3f};
  // A prefix test: rfind may match only at position 0, so both statue files share this view.
  if (name.rfind("art_deco", 0) == 0) return {0.35f, -0.1f, 1.0f};
  return {0.6f, -0.28f, 1.0f};
}

// Clips at the right and bottom edges only; left and top must not be negative.
void fill(RgbaImage& image, int left, int top, int width, int height, const uint8_t rgba[4]) {
  for (int y = top; y < std::min(top + height, image.height); ++y)
    for (int x = left; x < std::min(left + width, image.width); ++x) std::memcpy(image.at(x, y), rgba, 4);
}

void drawModel(RgbaImage& sheet, const ModelEntry& entry, int left, int top) {
  lwo2::Object object = entry.build();
  Vec3 low{1e30f, 1e30f, 1e30f};
  Vec3 high{-1e30f, -1e30f, -1e30f};
  for (const lwo2::Layer& layer : object.layers)
    for (Vec3 p : layer.points) {
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
  PreviewView view;
  view.target = (low + high) * 0.5f;
  view.forward = viewDirectionFor(entry.fileName);
  // The diagonal of the bounds covers 92% of the tile, about 471 of 512 pixels. No projection of
  // the box is longer than its diagonal, so the model fits from every direction. The lower limit
  // avoids dividing by zero when all points coincide.
  view.scale = 0.92f * static_cast<float>(tileSize) / std::max(length(high - low), 1e-3f);
  view.left = left;
  view.top = top;
  view.size = tileSize;
  FlatRasterizer raster(sheet, view);
  // With a single surface the colour follows the layer index instead, so that layers can still be
  // told apart.
  bool bySurface = object.surfaces.size() > 1;
  for (size_t l = 0; l < object.layers.size(); ++l) {
    const lwo2::Layer& layer = object.layers[l];
    for (const lwo2::Polygon& polygon : layer.polygons) {
      Vec3 colour = palette[(bySurface ? polygon.surface : l) % std::size(palette)];
      // Splits the polygon into a fan round corner 0, which suits convex faces: a quad gives (0,
      // 1, 2) and (0, 2, 3). Fewer than three corners draw nothing.
      for (size_t i = 1; i + 1 < polygon.corners.size(); ++i)
        raster.triangle(layer.points[polygon.corners[0]], layer.points[polygon.corners[i]],
                        layer.points[polygon.corners[i + 1]], colour);
    }
    // A layer of bare points would otherwise leave no trace in the tile.
    if (layer.polygons.empty())
      for (Vec3 p : layer.points) raster.marker(p, {1.0f, 0.2f, 0.2f}, 4);
  }
}

// Draws a card shrunk by an integer divisor (box filter) over a checkerboard.
void drawCard(RgbaImage& sheet, const RgbaImage& card, int left, int top, int divisor) {
  // Division drops leftover pixels, so the box filter never reads past the card: 101 pixels at
  // divisor 2 become 50.
  int width = card.width / divisor;
  int height = card.height / divisor;
  for (int y = 0; y < height && top + y < sheet.height; ++y)
    for (int x = 0; x < width && left + x < sheet.width; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < divisor; ++sy)
        for (int sx = 0; sx < divisor; ++sx) {
          const uint8_t* p = card.at(x * divisor + sx, y * divisor + sy);
          float a = p[3] / 255.0f;
          // Colour is weighted by alpha so that hidden colour in transparent pixels doesn't bleed
          // into edges. One opaque white pixel among four over checker 100 gives 255 / 4 + 100 *
          // 0.75 = 138.75, stored as 138.
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * a;
          sum[3] += a;
        }
      float count = static_cast<float>(divisor * divisor);
      float alpha = sum[3] / count;
      uint8_t checker = ((x / 8 + y / 8) % 2) ? 70 : 100;
      uint8_t* pixel = sheet.at(left + x, top + y);
      for (int c = 0; c < 3; ++c)
        pixel[c] = static_cast<uint8_t>(std::clamp(sum[c] / count + checker * (1.0f - alpha), 0.0f, 255.0f));
      pixel[3] = 255;
    }
}

}  // namespace

const std::vector<std::string>& cardFileNames() {
  static const std::vector<std::string> names = {
      "durnel.png", "halvane.png", "PO-RIN.png",    "GLIMB.png",   "SANDO.png", "QUELLOR.png",
      "TEMBRA.png", "KIRRAN.png",  "OSTERVALE.png", "SEEYOU.png", "greetings.png"};
  return names;
}

RgbaImage makeContactSheet(const std::string& cardsFolder) {
  std::vector<std::pair<std::string, RgbaImage>> cards;
  for (const std::string& name : cardFileNames()) {
    RgbaImage card;
    if (datagen::readPngAsRgba(cardsFolder + "/" + name, card)) cards.emplace_back(name, std::move(card));
  }
  const auto& models = modelCatalog();
  // Rounds up so that a partly filled last row gets its space: eight models take 2 rows, nine take
  // 3.
  int modelRows = static_cast<int>((models.size() + columns - 1) / columns);
  int cardsTop = modelRows * (tileSize + labelHeight);
  int greetingsHeight = 0;
  for (const auto& [name, card] : cards)
    if (name == "greetings.png") greetingsHeight = card.height / greetingsScaleDivisor;
  // The 16 is a margin of 8 above and below the greetings card. The flowing cards don't enter into
  // this height; drawCard cuts off whatever would run below the sheet.
  int cardsHeight = std::max(greetingsHeight + 16, 720);
  RgbaImage sheet(sheetWidth, cardsTop + cardsHeight);
  const uint8_t background[4] = {36, 36, 44, 255};
  fill(sheet, 0, 0, sheet.width, sheet.height, background);

  TextSetter font(std::string(datagen::dejaVuFolder) + "DejaVuSans.ttf", 18);
  for (size_t i = 0; i < models.size(); ++i) {
    int left = static_cast<int>(i % columns) * tileSize;
    int top = static_cast<int>(i / columns) * (tileSize + labelHeight);
    drawModel(sheet, models[i], left, top + labelHeight);
    datagen::drawImageLabel(sheet, font, left, top, tileSize, labelHeight, models[i].fileName);
  }

  // Cards flow left to right; the tall greetings list stands at the right edge.
  int x = 8;
  int y = cardsTop + 8;
  int rowHeight = 0;
  int flowRight = sheetWidth - 160;
  for (const auto& [name, card] : cards) {
    if (name == "greetings.png") {
      drawCard(sheet, card, sheetWidth - 8 - card.width / greetingsScaleDivisor, cardsTop + 8,
               greetingsScaleDivisor);
      // Skips the flow below, so this card moves neither x nor the row.
      continue;
    }
    int width = card.width / cardScaleDivisor;
    int height = card.height / cardScaleDivisor;
    // Wraps before drawing, by the tallest card of the finished row. Cards 600 wide after
    // shrinking start at 8, 616 and 1224; a fourth at 1832 would pass 1888 and opens a new row.
    if (x + width > flowRight) {
      x = 8;
      y += rowHeight + 8;
      rowHeight = 0;
    }
    drawCard(sheet, card, x, y, cardScaleDivisor);
    x += width + 8;
    rowHeight = std::max(rowHeight, height);
  }
  return sheet;
}

}  // namespace meshgen
