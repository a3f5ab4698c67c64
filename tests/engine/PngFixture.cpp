/*
 * Turns a fixture's samples into a complete PNG file in memory. The samples are first packed into
 * rows as PNG stores them, then libpng writes header, optional chunks and image data through a
 * callback that appends to a vector. patternPng builds a fixture with generated samples, which
 * callers may still change before calling bytes.
 */
#include "PngFixture.h"

#include <png.h>

#include <stdexcept>

namespace {

// libpng calls this many times per file, so each block is appended. The io pointer is the vector
// given to png_set_write_fn.
void appendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Given a null flush function, libpng would fall back to its own, which treats the io pointer as a
// FILE.
void flushNothing(png_structp) {}

}  // namespace

// Type 6 is handled by the default case, as is any unknown value.
int pngChannels(int colourType) {
  switch (colourType) {
    case 0: case 3: return 1;
    case 2: return 3;
    case 4: return 2;
    default: return 4;
  }
}

std::vector<std::uint8_t> PngFixture::bytes() const {
  const int channels = pngChannels(colourType);
  const std::size_t rowBits = std::size_t{width} * channels * bitDepth;
  // Rows start on a byte boundary: 10 one-bit pixels take (10 + 7) / 8 = 2 bytes.
  const std::size_t rowBytes = (rowBits + 7) / 8;
  if (samples.size() != std::size_t{width} * height * channels)
    throw std::invalid_argument("sample count does not match the size");
  // Must start as zeros, since samples below 8 bits are ORed in.
  std::vector<std::uint8_t> packed(rowBytes * height, 0);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const std::size_t row = i / (std::size_t{width} * channels);
    const std::size_t inRow = i % (std::size_t{width} * channels);
    std::uint8_t* out = packed.data() + row * rowBytes;
    const std::uint32_t v = samples[i];
    if (bitDepth == 16) {
      // PNG stores 16-bit samples with the high byte first.
      out[2 * inRow] = static_cast<std::uint8_t>(v >> 8);
      out[2 * inRow + 1] = static_cast<std::uint8_t>(v);
    } else if (bitDepth == 8) {
      out[inRow] = static_cast<std::uint8_t>(v);
    } else {
      const std::size_t bit = inRow * bitDepth;
      // The first sample takes the highest bits. At depth 2, sample 5 has bit = 10, so it goes to
      // byte 1 shifted left by 8 - 2 - 2 = 4. A value too large for the depth would spill into its
      // neighbours.
      out[bit / 8] = static_cast<std::uint8_t>(out[bit / 8] | v << (8 - bitDepth - bit % 8));
    }
  }

  // Everything with a destructor exists before libpng may jump back on an error.
  std::vector<png_color> entries;
  // An incomplete entry at the end is ignored.
  for (std::size_t i = 0; i + 2 < paletteRgb.size(); i += 3)
    entries.push_back({paletteRgb[i], paletteRgb[i + 1], paletteRgb[i + 2]});
  std::vector<png_bytep> rows(height);
  for (std::uint32_t y = 0; y < height; ++y) rows[y] = packed.data() + y * rowBytes;
  std::vector<std::uint8_t> file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // An error in a libpng call below jumps back here with a nonzero value.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng could not write the fixture");
  }
  png_set_write_fn(png, &file, appendToVector, flushNothing);
  // The header comes first because libpng checks the palette against its colour type and depth.
  png_set_IHDR(png, info, width, height, bitDepth, colourType,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!entries.empty()) png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
  // Palette alpha takes precedence over a transparent colour if both are set.
  if (!paletteAlpha.empty()) {
    png_set_tRNS(png, info, paletteAlpha.data(), static_cast<int>(paletteAlpha.size()), nullptr);
  } else if (!transparent.empty()) {
    png_color_16 colour{};
    if (transparent.size() == 1) {
      colour.gray = transparent[0];
    } else {
      colour.red = transparent[0];
      colour.green = transparent[1];
      colour.blue = transparent[2];
    }
    png_set_tRNS(png, info, nullptr, 0, &colour);
  }
  if (srgbIntent >= 0) png_set_sRGB(png, info, srgbIntent);
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
}

PngFixture patternPng(int colourType, int bitDepth, std::uint32_t width, std::uint32_t height) {
  PngFixture png;
  png.width = width;
  png.height = height;
  png.colourType = colourType;
  png.bitDepth = bitDepth;
  const int channels = pngChannels(colourType);
  const std::uint32_t top = (1u << bitDepth) - 1;
  // The product wraps modulo 2^32, which scatters neighbouring values: at depth 8, i = 0 gives 0
  // and i = 1 gives 243.
  for (std::uint32_t i = 0; i < width * height * channels; ++i)
    png.samples.push_back(static_cast<std::uint16_t>((i * 2654435761u >> 7) % (top + 1)));
  if (colourType == 3) {
    // One entry per possible index, so no sample points outside the palette. The casts wrap: entry
    // 7 has red 259 - 256 = 3.
    for (std::uint32_t e = 0; e <= top; ++e) {
      png.paletteRgb.push_back(static_cast<std::uint8_t>(e * 37));
      png.paletteRgb.push_back(static_cast<std::uint8_t>(255 - e * 11));
      png.paletteRgb.push_back(static_cast<std::uint8_t>(e * 5 + 3));
    }
  }
  return png;
}
