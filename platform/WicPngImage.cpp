/*
 * Runs libpng over a PNG held in memory, either for the header facts alone or for the pixels too.
 * Both uses go through runPng, which picks the output format in chooseLayout and then reads rows
 * if it was given any. The caller first gets a PngFrameInfo, sizes its buffer from it and passes
 * it back for decoding. The second pass works the layout out afresh and stops if it differs.
 * Errors inside libpng come back to runPng by a long jump and end as WINCODEC_ERR_BADIMAGE.
 */
#include "platform/WicPngImage.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

namespace {

struct MemoryStream {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* stream = static_cast<MemoryStream*>(png_get_io_ptr(png));
  // position never exceeds size, so the subtraction cannot wrap. png_error does not return, so the
  // copy below runs only when enough bytes are left.
  if (count > stream->size - stream->position) png_error(png, "read past the end of the file");
  std::memcpy(out, stream->data + stream->position, count);
  stream->position += count;
}

// libpng requires that an error handler never returns. This one prints nothing and jumps to the
// setjmp in runPng.
void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}

// Sets the transforms for the reported format and fills info from the chunks before the data.
void chooseLayout(png_structp png, png_infop pngInfo, PngFrameInfo& info) {
  const png_byte colour = png_get_color_type(png, pngInfo);
  const png_byte depth = png_get_bit_depth(png, pngInfo);
  const bool transparency = png_get_valid(png, pngInfo, PNG_INFO_tRNS) != 0;
  info.width = png_get_image_width(png, pngInfo);
  info.height = png_get_image_height(png, pngInfo);
  int intent = 0;
  info.hasSrgb = png_get_sRGB(png, pngInfo, &intent) != 0;
  info.srgbIntent = static_cast<BYTE>(intent);
  const bool deep = depth == 16;
  // PNG stores 16-bit samples high byte first; the swap makes them little-endian.
  if (deep) png_set_swap(png);

  if (colour == PNG_COLOR_TYPE_PALETTE) {
    // Indexed by bit depth. PNG allows only 1, 2, 4 and 8 for palette images, so the null slots
    // are not reached.
    static const WICPixelFormatGUID* const kIndexed[] = {
        nullptr, &GUID_WICPixelFormat1bppIndexed, &GUID_WICPixelFormat2bppIndexed, nullptr,
        &GUID_WICPixelFormat4bppIndexed, nullptr, nullptr, nullptr,
        &GUID_WICPixelFormat8bppIndexed};
    info.format = *kIndexed[depth];
    info.bitsPerPixel = depth;
    // Alpha is set to opaque first because a tRNS chunk may be missing or cover only the first
    // entries. Entry 2, for example, takes bytes 8 to 11, with its alpha in byte 11.
    for (int i = 0; i < 256; ++i) info.palette.rgba[4 * i + 3] = 255;
    png_colorp entries = nullptr;
    int count = 0;
    if (png_get_PLTE(png, pngInfo, &entries, &count)) {
      for (int i = 0; i < count && i < 256; ++i) {
        info.palette.rgba[4 * i] = entries[i].red;
        info.palette.rgba[4 * i + 1] = entries[i].green;
        info.palette.rgba[4 * i + 2] = entries[i].blue;
      }
    }
    png_bytep alpha = nullptr;
    int alphaCount = 0;
    if (transparency && png_get_tRNS(png, pngInfo, &alpha, &alphaCount, nullptr) && alpha) {
      for (int i = 0; i < alphaCount && i < 256; ++i) info.palette.rgba[4 * i + 3] = alpha[i];
    }
    // No expanding transform has been set, so the rows stay palette indices and transparency lives
    // only in the palette's alpha.
    return;
  }
  const bool grey = (colour & PNG_COLOR_MASK_COLOR) == 0;
  const bool alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || transparency;
  if (grey && !alpha) {
    static const WICPixelFormatGUID* const kGrey[] = {
        nullptr, &GUID_WICPixelFormatBlackWhite, &GUID_WICPixelFormat2bppGray, nullptr,
        &GUID_WICPixelFormat4bppGray};
    info.format = depth == 16 ? GUID_WICPixelFormat16bppGray
                  : depth == 8 ? GUID_WICPixelFormat8bppGray
                               : *kGrey[depth];
    info.bitsPerPixel = depth;
    return;
  }
  // Grey with transparency has no format of its own here and is widened to colour with alpha: a
  // 2-bit grey image with a tRNS chunk comes out as 32bppBGRA, a 16-bit one as 64bppRGBA.
  if (transparency) png_set_tRNS_to_alpha(png);
  if (grey) {
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_gray_to_rgb(png);
  }
  if (alpha) {
    info.format = deep ? GUID_WICPixelFormat64bppRGBA : GUID_WICPixelFormat32bppBGRA;
    info.bitsPerPixel = deep ? 64 : 32;
  } else {
    info.format = deep ? GUID_WICPixelFormat48bppRGB : GUID_WICPixelFormat24bppBGR;
    info.bitsPerPixel = deep ? 48 : 24;
  }
  // Only the 8-bit formats put blue first; the 48 and 64 bit ones keep PNG's red, green, blue
  // order.
  if (!deep) png_set_bgr(png);
}

// One pass over the file: the chunks before the data, then, when rows is given, every row.
// Kept free of objects with destructors because libpng leaves it by a long jump on errors.
// rows, when given, are laid out for the frame described by expected.
HRESULT runPng(const std::uint8_t* data, std::size_t size, PngFrameInfo& info, png_bytepp rows,
               const PngFrameInfo* expected) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
  if (!png) return E_OUTOFMEMORY;
  png_infop pngInfo = png_create_info_struct(png);
  if (!pngInfo) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return E_OUTOFMEMORY;
  }
  MemoryStream stream{data, size, 0};
  // Must come before any call that can raise a libpng error. png and pngInfo are not changed after
  // this point, so their values still hold when the jump lands here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &pngInfo, nullptr);
    return WINCODEC_ERR_BADIMAGE;
  }
  png_set_read_fn(png, &stream, readFromMemory);
  png_read_info(png, pngInfo);
  chooseLayout(png, pngInfo, info);
  // Must precede png_read_update_info. It lets png_read_image run all the passes of an interlaced
  // file.
  png_set_interlace_handling(png);
  png_read_update_info(png, pngInfo);
  const std::uint64_t rowBytes = (std::uint64_t{info.width} * info.bitsPerPixel + 7) / 8;
  // Callers size buffers from bitsPerPixel, so libpng must write exactly that many bytes per row.
  // A row of 10 pixels at 1 bit gives (10 + 7) / 8 = 2 bytes.
  if (png_get_rowbytes(png, pngInfo) != rowBytes) png_error(png, "unexpected row layout");
  if (rows) {
    // The row pointers were built for expected; a larger or wider-pixelled image would write
    // beyond them.
    if (info.width != expected->width || info.height != expected->height ||
        info.format != expected->format)
      png_error(png, "frame changed between reads");
    png_read_image(png, rows);
  }
  png_destroy_read_struct(&png, &pngInfo, nullptr);
  return S_OK;
}

}  // namespace

bool hasPngSignature(const std::uint8_t* data, std::size_t size) {
  // The size test comes first so that shorter data is never read.
  return size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

HRESULT readPngFrameInfo(const std::uint8_t* data, std::size_t size, PngFrameInfo& info) {
  if (!hasPngSignature(data, size)) return WINCODEC_ERR_BADIMAGE;
  return runPng(data, size, info, nullptr, nullptr);
}

HRESULT decodePngPixels(const std::uint8_t* data, std::size_t size, const PngFrameInfo& info,
                        std::uint8_t* pixels, std::size_t stride) {
  if (!pixels || info.height == 0) return E_INVALIDARG;
  // Owned here rather than in runPng, whose long jump would skip the cleanup. runPng returns
  // normally even after an error, so the delete below is reached.
  png_bytepp rows = new (std::nothrow) png_bytep[info.height];
  if (!rows) return E_OUTOFMEMORY;
  for (UINT y = 0; y < info.height; ++y) rows[y] = pixels + std::size_t{y} * stride;
  PngFrameInfo decoded;
  const HRESULT result = runPng(data, size, decoded, rows, &info);
  delete[] rows;
  return result;
}
