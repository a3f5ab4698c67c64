#pragma once
// Reads DDS files into decoded images: files with the "DX10" extension header and classic files
// whose legacy pixel format is converted to a DXGI layout where needed.

#include "engine/DecodedImage.h"
#include "engine/DdsFormat.h"
#include "engine/ImageInfo.h"
#include "platform/WinTypes.h"

#include <cstdint>

// Reads one file; the image is cleared first and is empty after any failure. info, when given,
// receives the description on success.
HRESULT readDdsImage(const WCHAR* path, std::uint32_t readFlags, ImageInfo* info,
                     DecodedImage& image);

// The pitch rule of the file's rows for a converting read.
std::uint32_t ddsSourcePitchFlags(std::uint32_t readFlags, std::uint32_t conversion);

// Fills an allocated image from the file's pixel bytes, converting row by row.
HRESULT convertDdsPixels(const std::uint8_t* source, std::uint64_t size, const ImageInfo& info,
                         std::uint32_t readFlags, std::uint32_t conversion,
                         const std::uint8_t* palette, DecodedImage& image);

// After a direct read: swaps red and blue or forces alpha on every row in place.
HRESULT fixDdsPixelsInPlace(std::uint32_t conversion, DecodedImage& image);
