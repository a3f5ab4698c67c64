/*
 * Lays captured frames out on one sheet, in a grid of up to four columns. The first frame fixes
 * the reduction factor and the tile size for all, so the frames are expected to share one size.
 * Each frame is averaged down straight into its place and its time is drawn in the strip below.
 */
#include "tools/framecapture/FrameSheet.h"

#include "tools/toolsupport/ImageLabel.h"
#include "tools/toolsupport/TextSetter.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kColumns = 4;
constexpr int kLabelHeight = 26;
constexpr int kFontSize = 16;
constexpr int kGap = 4;

// The mean of each factor x factor square of the frame.
void reduceInto(datagen::RgbaImage& sheet, const datagen::RgbaImage& frame, int factor, int left, int top) {
  // Whole squares only: texels left over at the right and bottom edges are dropped.
  const int width = frame.width / factor, height = frame.height / factor;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int sum[4] = {};
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) {
          const std::uint8_t* texel = frame.at(x * factor + dx, y * factor + dy);
          for (int c = 0; c < 4; ++c) sum[c] += texel[c];
        }
      std::uint8_t* out = sheet.at(left + x, top + y);
      for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>(sum[c] / (factor * factor));
    }
}

}  // namespace

datagen::RgbaImage composeFrameSheet(const std::vector<CapturedFrame>& frames) {
  if (frames.empty()) return {};
  const datagen::RgbaImage& first = frames.front().image;
  // Rounds up, so a tile never exceeds the limit: 1280 wide gives 1679 / 400 = 4 and tiles of 320,
  // while 401 wide gives 2 and tiles of 200.
  const int factor = (first.width + kSheetTileWidth - 1) / kSheetTileWidth;
  const int tileWidth = first.width / factor, tileHeight = first.height / factor;
  const int columns = std::min<int>(kColumns, static_cast<int>(frames.size()));
  // Rounds up for a part-filled last row: 5 frames in 4 columns give 2 rows.
  const int rows = (static_cast<int>(frames.size()) + columns - 1) / columns;
  // One gap follows each tile, and one more comes before the first column and row.
  datagen::RgbaImage sheet(columns * (tileWidth + kGap) + kGap, rows * (tileHeight + kLabelHeight + kGap) + kGap);
  // Makes the gaps and unused cells opaque.
  for (std::size_t i = 0; i < sheet.pixels.size(); i += 4) sheet.pixels[i + 3] = 255;
  const datagen::TextSetter font(std::string(datagen::dejaVuFolder) + "DejaVuSans.ttf", kFontSize);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const int left = kGap + static_cast<int>(i % columns) * (tileWidth + kGap);
    const int top = kGap + static_cast<int>(i / columns) * (tileHeight + kLabelHeight + kGap);
    reduceInto(sheet, frames[i].image, factor, left, top);
    char time[32];
    std::snprintf(time, sizeof time, "%.3f s", frames[i].time);
    datagen::drawImageLabel(sheet, font, left, top + tileHeight, tileWidth, kLabelHeight, time);
  }
  return sheet;
}
