/*
 * Decodes block by block: each 4 by 4 block is expanded into 16 RGBA texels, which are then copied
 * to their place in the image. Colour is decoded first because it writes all four channels, and
 * the explicit alpha of the 16-byte formats then overwrites the fourth. A format other than 71 or
 * 77 is handled as 74.
 */
#include "BlockDecoder.h"

namespace {

void colourBlock(const std::uint8_t* b, bool fourColours, std::uint8_t out[16][4]) {
  const std::uint32_t c0 = b[0] | b[1] << 8;
  const std::uint32_t c1 = b[2] | b[3] << 8;
  std::uint32_t palette[4][4];
  for (int i = 0; i < 2; ++i) {
    const std::uint32_t c = i ? c1 : c0;
    const std::uint32_t r = c >> 11, g = (c >> 5) & 63, bl = c & 31;
    // Repeating the top bits in the low ones maps the full range: 31 becomes 248 + 7 = 255, and 0
    // stays 0.
    palette[i][0] = r << 3 | r >> 2;
    palette[i][1] = g << 2 | g >> 4;
    palette[i][2] = bl << 3 | bl >> 2;
    palette[i][3] = 255;
  }
  for (int ch = 0; ch < 3; ++ch) {
    // The order of the two endpoints selects the mode when fourColours is false. With channels 255
    // and 0, the four-colour mode gives 170 and 85; the other mode gives one midpoint, 127, and
    // transparent black.
    if (fourColours || c0 > c1) {
      palette[2][ch] = (2 * palette[0][ch] + palette[1][ch] + 1) / 3;
      palette[3][ch] = (palette[0][ch] + 2 * palette[1][ch] + 1) / 3;
    } else {
      palette[2][ch] = (palette[0][ch] + palette[1][ch]) / 2;
      palette[3][ch] = 0;
    }
  }
  palette[2][3] = 255;
  palette[3][3] = (fourColours || c0 > c1) ? 255 : 0;
  // The last byte is cast before the shift because shifting it by 24 as an int could reach the
  // sign bit. Texel 0 uses the lowest two bits.
  const std::uint32_t indices = b[4] | b[5] << 8 | b[6] << 16 | static_cast<std::uint32_t>(b[7]) << 24;
  for (int p = 0; p < 16; ++p)
    for (int ch = 0; ch < 4; ++ch) out[p][ch] = static_cast<std::uint8_t>(palette[(indices >> (2 * p)) & 3][ch]);
}

void alphaBlock(const std::uint8_t* b, std::uint8_t out[16][4]) {
  std::uint32_t a[8] = {b[0], b[1]};
  for (int i = 2; i < 8; ++i) {
    // With endpoints 255 and 0 there are six steps between them, the first (6 * 255 + 3) / 7 =
    // 219. With 0 and 255 there are four, the first 51, followed by fixed 0 and 255.
    if (a[0] > a[1]) a[i] = ((8 - i) * a[0] + (i - 1) * a[1] + 3) / 7;
    else if (i < 6) a[i] = ((6 - i) * a[0] + (i - 1) * a[1] + 2) / 5;
    else a[i] = i == 6 ? 0 : 255;
  }
  std::uint64_t bits = 0;
  // Bytes 2 to 7 form a 48-bit little-endian number with three bits per texel.
  for (int i = 7; i >= 2; --i) bits = bits << 8 | b[i];
  for (int p = 0; p < 16; ++p) out[p][3] = static_cast<std::uint8_t>(a[(bits >> (3 * p)) & 7]);
}

}  // namespace

std::vector<std::uint8_t> decodeBlocks(std::uint32_t format, const std::uint8_t* blocks,
                                       std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
  // Rounded up, so a width of 5 takes two blocks.
  const std::uint32_t across = (width + 3) / 4, down = (height + 3) / 4;
  const std::size_t blockSize = format == 71 ? 8 : 16;
  for (std::uint32_t by = 0; by < down; ++by) {
    for (std::uint32_t bx = 0; bx < across; ++bx) {
      const std::uint8_t* b = blocks + (std::size_t{by} * across + bx) * blockSize;
      std::uint8_t texels[16][4];
      if (format == 71) {
        colourBlock(b, false, texels);
      } else {
        colourBlock(b + 8, true, texels);
        if (format == 77) {
          alphaBlock(b, texels);
        } else {
          // Two texels share a byte, low half first; times 17 maps 15 to 255.
          for (int p = 0; p < 16; ++p) texels[p][3] = static_cast<std::uint8_t>(((b[p / 2] >> (4 * (p % 2))) & 15) * 17);
        }
      }
      for (int p = 0; p < 16; ++p) {
        const std::uint32_t x = bx * 4 + p % 4, y = by * 4 + p / 4;
        // Texels of an edge block that lie past the image are dropped.
        if (x >= width || y >= height) continue;
        for (int ch = 0; ch < 4; ++ch) pixels[(std::size_t{y} * width + x) * 4 + ch] = texels[p][ch];
      }
    }
  }
  return pixels;
}
