#include "tools/toolsupport/PngFile.h"

#include <png.h>

#include "tools/toolsupport/ToolError.h"

namespace datagen {

namespace {

void appendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

void flushNothing(png_structp) {}

// The libpng calls that may long-jump back on an error; only plain values live across the jump.
bool writePng(png_structp png, png_infop info, std::vector<uint8_t>* bytes, png_uint_32 width, png_uint_32 height,
              png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, bytes, appendToVector, flushNothing);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_rows(png, rows, height);
  png_write_end(png, info);
  return true;
}

}  // namespace

// Written with the classic interface: the simplified one adds an sRGB or gAMA chunk, and the
// image loader must see plain 8-bit RGBA (IHDR, IDAT, IEND only).
std::vector<uint8_t> encodePng(const RgbaImage& image) {
  std::vector<uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) toolFailure("cannot create a PNG writer");
  std::vector<png_const_bytep> rows(static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) rows[static_cast<size_t>(y)] = image.at(0, y);
  const bool written = writePng(png, info, &bytes, static_cast<png_uint_32>(image.width),
                                static_cast<png_uint_32>(image.height), const_cast<png_bytepp>(rows.data()));
  png_destroy_write_struct(&png, &info);
  if (!written) toolFailure("PNG encoding failed");
  return bytes;
}

bool readPngAsRgba(const std::string& path, RgbaImage& image) {
  image = RgbaImage();
  png_image description{};
  description.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&description, path.c_str())) return false;
  description.format = PNG_FORMAT_RGBA;
  RgbaImage decoded(static_cast<int>(description.width), static_cast<int>(description.height));
  if (!png_image_finish_read(&description, nullptr, decoded.pixels.data(), 0, nullptr)) {
    png_image_free(&description);
    return false;
  }
  image = std::move(decoded);
  return true;
}

}  // namespace datagen
