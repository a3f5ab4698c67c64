/*
 * Builds complete DDS and PNG files in memory and returns them as byte vectors. The DDS path
 * writes a fixed 148-byte header field by field and copies the caller's pixels behind it
 * unchanged, while the PNG path lets libpng encode the rows and collects its output through a
 * callback.
 */
#include "tests/toolkit/TextureFiles.h"

#include <png.h>

namespace {

// Appends the value lowest byte first, as DDS stores it: 0x20534444 becomes 44 44 53 20, which
// reads "DDS ".
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> ddsFile(std::uint32_t dxgiFormat, std::uint32_t width, std::uint32_t height,
                                  std::uint32_t mipLevels, bool cube, const std::vector<std::uint8_t>& pixels) {
  std::vector<std::uint8_t> out;
  put32(out, 0x20534444);                           // "DDS "
  put32(out, 124);                                  // header size
  put32(out, 0x1 | 0x2 | 0x4 | 0x1000 | 0x20000);   // caps, height, width, pixel format, mip count
  put32(out, height);
  put32(out, width);
  put32(out, 0);                                    // pitch
  put32(out, 0);                                    // depth
  put32(out, mipLevels);
  // Reserved words. Fields are found by position, so the count matters: 4 + 28 + 44 bytes put the
  // pixel format at offset 76.
  for (int i = 0; i < 11; ++i) put32(out, 0);
  put32(out, 32);                                   // pixel format size
  put32(out, 0x4);                                  // four-character code
  put32(out, 0x30315844);                           // "DX10"
  // Bit count and channel masks, unused when a four-character code names the format.
  for (int i = 0; i < 5; ++i) put32(out, 0);
  put32(out, 0x1000 | 0x8 | 0x400000);              // texture, complex, mipmap
  put32(out, cube ? 0x200 | 0xFC00 : 0);            // cube map with all faces
  // Ends the 124-byte header, so the DX10 extension starts at byte 128.
  for (int i = 0; i < 3; ++i) put32(out, 0);
  put32(out, dxgiFormat);
  put32(out, 3);                                    // 2D
  put32(out, cube ? 0x4 : 0);
  put32(out, 1);                                    // one texture or one cube
  put32(out, 0);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

std::vector<std::uint8_t> pngFile(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgba,
                                  bool srgb) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        // The stream pointer is the address of the result vector, which must outlive the last
        // write.
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + length);
      },
      nullptr);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Has to come before png_write_info, which writes the chunks that precede the pixel data.
  if (srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_write_info(png, info);
  // Rows are tightly packed at four bytes a pixel: with width 2, row 1 starts at byte 8.
  for (std::uint32_t y = 0; y < height; ++y) png_write_row(png, rgba.data() + y * width * 4);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}
