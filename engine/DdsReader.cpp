/*
 * Loads a DDS file from disk into a DecodedImage. readDdsImage opens the file and hands it to
 * readOpenFile, which decodes the header, loads a palette if there is one, checks the file's size
 * against its description and allocates the image. readPixels then reads straight into that image,
 * or into a temporary buffer that convertDdsPixels converts slice by slice and row by row. The
 * conversion word filled in by parseDdsHeader steers each of these steps, and the file position
 * must stand at the first pixel byte when readPixels starts.
 */
#include "engine/DdsReader.h"

#include "engine/DdsRows.h"
#include "engine/DecodedImageFormat.h"
#include "platform/WicFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Exclusive limit: sizes accepted below it, and offsets within such a file, fit in 32 bits.
constexpr std::uint64_t kFourGiB = std::uint64_t{1} << 32;
// Layouts that convertRow expands with expandPackedRow instead of unpackLegacyRow.
constexpr std::uint32_t kPacked16Bit = kDdsConvBgr565 | kDdsConvBgr5551 | kDdsConvBgr4444;

std::uint32_t rowFlagsOf(std::uint32_t conversion) {
  return ((conversion & kDdsConvNoAlpha) ? kRowOpaqueAlpha : 0u) |
         ((conversion & kDdsConvSwapRedBlue) ? kRowSwapRedBlue : 0u);
}

// Returns the DXGI number of the packed layout: 85 is B5G6R5, 86 is B5G5R5A1 and 115 is B4G4R4A4.
// The last return relies on the caller having tested kPacked16Bit first.
std::uint32_t packedSourceFormat(std::uint32_t conversion) {
  if (conversion & kDdsConvBgr565) return 85;
  if (conversion & kDdsConvBgr5551) return 86;
  return 115;
}

// Rows a slice stores, never more than fit in its size.
std::uint64_t storedRows(const ImageSlice& slice) {
  // With a pitch of 256 and a slice size of 1000, only 3 rows count even if the height asks for 4.
  // A zero pitch yields no rows instead of a division by zero.
  const std::uint64_t rows = dxgiRowCount(slice.format, slice.height);
  return slice.rowPitch == 0 ? 0 : std::min(rows, slice.sliceSize / slice.rowPitch);
}

// Converts one row. Without kDdsConvExpand the pixel size stays the same and the row is copied
// with a swap or an alpha fill; with it, each pixel is rebuilt in the wider destination format.
HRESULT convertRow(std::uint8_t* dest, std::uint64_t destLength, const std::uint8_t* source,
                   std::uint64_t sourceLength, std::uint32_t format, std::uint32_t conversion,
                   const std::uint8_t* palette) {
  const std::uint32_t rowFlags = rowFlagsOf(conversion);
  if (!(conversion & kDdsConvExpand)) {
    if (conversion & kDdsConvSwapRedBlue)
      copyRowSwapRedBlue(dest, destLength, source, sourceLength, format, rowFlags);
    else
      copyRowOpaqueAlpha(dest, destLength, source, sourceLength, format, rowFlags);
    return S_OK;
  }
  // The packed test has to come first: legacyExpansionKind gives 4444 a kind that unpackLegacyRow
  // refuses, and gives 565 and 5551 no kind at all.
  const bool done =
      (conversion & kPacked16Bit)
          ? expandPackedRow(dest, destLength, format, source, sourceLength,
                            packedSourceFormat(conversion), rowFlags)
          : unpackLegacyRow(dest, destLength, format, source, sourceLength,
                            legacyExpansionKind(conversion), palette, rowFlags);
  return done ? S_OK : E_FAIL;
}

HRESULT convertSlice(const ImageSlice& source, const ImageSlice& dest, std::uint32_t conversion,
                     const std::uint8_t* palette) {
  if (source.height != dest.height) return E_FAIL;
  if (!source.pixels || !dest.pixels) return E_POINTER;
  // Compressed blocks have no separate pixels to convert, so the slice is copied as bytes, bounded
  // by the smaller of the two sizes.
  if (isBlockCompressed(dest.format)) {
    std::memcpy(dest.pixels, source.pixels, std::min(source.sliceSize, dest.sliceSize));
    return S_OK;
  }
  const std::uint64_t rows = std::min(storedRows(source), storedRows(dest));
  // Planar rows are copied unconverted. The two pitches may differ, so each row advances by its
  // own pitch and only the shorter length is copied.
  if (hasPlanarLayout(dest.format)) {
    if (rows == 0) return E_UNEXPECTED;
    const std::uint64_t length = std::min(source.rowPitch, dest.rowPitch);
    for (std::uint64_t y = 0; y < rows; ++y)
      std::memcpy(dest.pixels + y * dest.rowPitch, source.pixels + y * source.rowPitch, length);
    return S_OK;
  }
  for (std::uint64_t y = 0; y < rows; ++y) {
    const HRESULT result = convertRow(dest.pixels + y * dest.rowPitch, dest.rowPitch,
                                      source.pixels + y * source.rowPitch, source.rowPitch,
                                      dest.format, conversion, palette);
    if (FAILED(result)) return result;
  }
  return S_OK;
}

// Reads the pixel bytes after the headers into the allocated image.
HRESULT readPixels(WicFile& file, std::uint64_t remaining, std::uint32_t readFlags,
                   const ImageInfo& info, std::uint32_t conversion, const std::uint8_t* palette,
                   DecodedImage& image) {
  std::uint64_t got = 0;
  // A buffer is needed when the file's rows may be laid out differently from the image's rows.
  // Otherwise the bytes can land directly in the image.
  if ((conversion & kDdsConvExpand) || (readFlags & kDdsLegacyDwordPitch)) {
    std::unique_ptr<std::uint8_t[]> source(new (std::nothrow) std::uint8_t[remaining]);
    if (!source) return E_OUTOFMEMORY;
    const HRESULT read = file.read(source.get(), remaining, got);
    if (FAILED(read)) return read;
    if (got != remaining) return E_FAIL;
    return convertDdsPixels(source.get(), remaining, info, readFlags, conversion, palette, image);
  }
  // Bytes beyond the image's total are left unread, while too few are an error.
  if (remaining < image.totalBytes()) return E_FAIL;
  const HRESULT read = file.read(image.pixels(), image.totalBytes(), got);
  if (FAILED(read)) return read;
  if (got != image.totalBytes()) return E_FAIL;
  // Only the direct path needs this pass, since convertRow has already applied both changes on the
  // buffered path.
  if (conversion & (kDdsConvNoAlpha | kDdsConvSwapRedBlue))
    return fixDdsPixelsInPlace(conversion, image);
  return S_OK;
}

HRESULT readOpenFile(WicFile& file, std::uint32_t readFlags, ImageInfo* info,
                     DecodedImage& image) {
  const std::uint64_t size = file.size();
  if (size >= kFourGiB) return kHresultFileTooLarge;
  if (size < kDdsHeaderBytes) return E_FAIL;

  std::uint8_t header[kDdsDx10HeaderBytes];
  std::uint64_t got = 0;
  // A classic file may be shorter than these 148 bytes, so the parser is given the count actually
  // read.
  HRESULT result = file.read(header, sizeof header, got);
  if (FAILED(result)) return result;
  ImageInfo decoded;
  std::uint32_t conversion = 0;
  result = parseDdsHeader(header, static_cast<std::size_t>(got), readFlags, decoded, conversion);
  if (FAILED(result)) return result;

  std::uint64_t offset = kDdsDx10HeaderBytes;
  // The header read has run up to 20 bytes past a classic header, so the file goes back to byte
  // 128. With the extension header, the pixels start at 148, where the read ended.
  if (!(conversion & kDdsConvDx10)) {
    offset = kDdsHeaderBytes;
    result = file.seek(offset);
    if (FAILED(result)) return result;
  }
  std::uint8_t palette[kDdsPaletteBytes];
  // The palette lies between header and pixels, 256 entries of 4 bytes, which moves the pixels of
  // a classic file to offset 128 + 1024 = 1152.
  if (conversion & kDdsConvPalette8) {
    result = file.read(palette, sizeof palette, got);
    if (FAILED(result)) return result;
    if (got != sizeof palette) return E_FAIL;
    offset += kDdsPaletteBytes;
  }
  // Also keeps the subtraction below from wrapping around when the file ends before the pixel
  // offset.
  if (size <= offset) return E_FAIL;
  const std::uint64_t remaining = size - offset;

  // The file must hold the pixels it describes before anything of that size is allocated.
  ImageInfo settled;
  result = validateImageInfo(decoded, settled);
  if (FAILED(result)) return result;
  // Must stay the same condition as in readPixels, so that the size is checked with the pitch rule
  // by which the rows are later read.
  const bool converting = (conversion & kDdsConvExpand) || (readFlags & kDdsLegacyDwordPitch);
  ImageStorage storage;
  if (!settled.computeStorage(converting ? ddsSourcePitchFlags(readFlags, conversion) : 0,
                              storage))
    return kHresultArithmeticOverflow;
  if (storage.totalBytes > remaining) return E_FAIL;

  result = image.allocate(decoded, kPitchDefault);
  if (FAILED(result)) return result;
  result = readPixels(file, remaining, readFlags, image.info(), conversion,
                      (conversion & kDdsConvPalette8) ? palette : nullptr, image);
  if (FAILED(result)) return result;
  if (info) *info = image.info();
  return S_OK;
}

}  // namespace

// When expanding, info already names the wider destination format, so the file's own pixel size
// has to come from the conversion flags: ten 16-bit pixels fill 20 bytes in the file but 40 as
// RGBA. The 16-bit group is tested before the 8-bit one because A8P8 is handled together with
// kDdsConvPalette8 and would otherwise be measured as one byte per pixel.
std::uint32_t ddsSourcePitchFlags(std::uint32_t readFlags, std::uint32_t conversion) {
  std::uint32_t flags = (readFlags & kDdsLegacyDwordPitch) ? kPitchDword : kPitchDefault;
  if (conversion & kDdsConvExpand) {
    if (conversion & kDdsConvRgb888)
      flags |= kPitchSource24Bit;
    else if (conversion & (kDdsConvA8L8 | kDdsConvL16 | kDdsConvA8P8 | kDdsConvA8R3G3B2 |
                           kDdsConvBgr4444 | kDdsConvBgr5551 | kDdsConvBgr565))
      flags |= kPitchSource16Bit;
    else if (conversion & (kDdsConvL8 | kDdsConvR3G3B2 | kDdsConvA4L4 | kDdsConvPalette8))
      flags |= kPitchSource8Bit;
  }
  return flags;
}

HRESULT convertDdsPixels(const std::uint8_t* source, std::uint64_t size, const ImageInfo& info,
                         std::uint32_t readFlags, std::uint32_t conversion,
                         const std::uint8_t* palette, DecodedImage& image) {
  if (!source || size == 0) return E_FAIL;
  if (info.dimension != kImageDimension1D && info.dimension != kImageDimension2D &&
      info.dimension != kImageDimension3D)
    return E_FAIL;
  const std::uint32_t pitchFlags = ddsSourcePitchFlags(readFlags, conversion);
  ImageStorage storage;
  // Equal slice counts let one index address the same slice on both sides, and the size check
  // keeps the source views within the buffer.
  if (!info.computeStorage(pitchFlags, storage) || storage.sliceCount != image.sliceCount() ||
      storage.totalBytes > size)
    return E_FAIL;
  std::unique_ptr<ImageSlice[]> sourceSlices(new (std::nothrow) ImageSlice[storage.sliceCount]());
  if (!sourceSlices) return E_OUTOFMEMORY;
  // The source bytes are only read; the slice views are shared with the writable image type.
  if (!fillImageSlices(const_cast<std::uint8_t*>(source), size, info, pitchFlags,
                       sourceSlices.get(), storage.sliceCount))
    return E_FAIL;
  if (!image.slices()) return E_POINTER;
  for (std::uint64_t i = 0; i < storage.sliceCount; ++i) {
    const HRESULT result = convertSlice(sourceSlices[i], image.slices()[i], conversion, palette);
    if (FAILED(result)) return result;
  }
  return S_OK;
}

HRESULT fixDdsPixelsInPlace(std::uint32_t conversion, DecodedImage& image) {
  const std::uint32_t format = image.info().format;
  // The row functions expect interleaved pixels, with channels at fixed places in each unit.
  if (hasPlanarLayout(format)) return kHresultNotSupported;
  if (!image.pixels() || !image.slices()) return E_FAIL;
  const std::uint32_t rowFlags = rowFlagsOf(conversion);
  for (std::uint64_t i = 0; i < image.sliceCount(); ++i) {
    const ImageSlice& slice = image.slices()[i];
    if (!slice.pixels) return E_POINTER;
    const std::uint64_t rows = storedRows(slice);
    for (std::uint64_t y = 0; y < rows; ++y) {
      std::uint8_t* row = slice.pixels + y * slice.rowPitch;
      // The swap also sets alpha through rowFlags, so one pass covers both changes. Source and
      // destination are the same row, which both functions allow.
      if (conversion & kDdsConvSwapRedBlue)
        copyRowSwapRedBlue(row, slice.rowPitch, row, slice.rowPitch, format, rowFlags);
      else
        copyRowOpaqueAlpha(row, slice.rowPitch, row, slice.rowPitch, format, rowFlags);
    }
  }
  return S_OK;
}

HRESULT readDdsImage(const WCHAR* path, std::uint32_t readFlags, ImageInfo* info,
                     DecodedImage& image) {
  if (!path) return E_INVALIDARG;
  image.clear();
  WicFile file;
  HRESULT result = file.open(path);
  if (SUCCEEDED(result)) result = readOpenFile(file, readFlags, info, image);
  // A late failure can leave the image allocated and partly filled, so it is emptied again.
  if (FAILED(result)) image.clear();
  return result;
}
