#pragma once
// Decodes image files through the imaging component into decoded images with a DXGI format.

#include "engine/DecodedImage.h"
#include "engine/ImageInfo.h"
#include "engine/WicFormatTable.h"
#include "platform/WicImaging.h"

#include <cstdint>
#include <functional>

// Receives the frame's metadata query reader; the reader is released after the call.
using WicMetadataCallback = std::function<void(IWICMetadataQueryReader*)>;

HRESULT readWicImage(const WCHAR* path, std::uint32_t readFlags, ImageInfo* info,
                     DecodedImage& image, const WicMetadataCallback& metadata = {});

// The process-wide factory, made on first use (the version-2 factory when it can be); null when
// none can be made, and the next call tries again.
IWICImagingFactory* acquireWicFactory(bool& isVersion2);

HRESULT readWicFrameInfo(std::uint32_t readFlags, bool isVersion2, IWICBitmapDecoder* decoder,
                         IWICBitmapFrameDecode* frame, ImageInfo& info,
                         WICPixelFormatGUID& conversion, const WicMetadataCallback& metadata);

HRESULT decodeFirstWicFrame(std::uint32_t readFlags, const ImageInfo& info,
                            REFWICPixelFormatGUID conversion, IWICBitmapFrameDecode* frame,
                            DecodedImage& image);

HRESULT decodeAllWicFrames(std::uint32_t readFlags, const ImageInfo& info,
                           IWICBitmapDecoder* decoder, DecodedImage& image);
