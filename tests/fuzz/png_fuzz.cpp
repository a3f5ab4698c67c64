// PNG decoding through the imaging layer on arbitrary files: the image loader with and without
// format flags, and a scaled copy of small frames.

#include "FuzzInput.h"

#include "engine/WicReader.h"
#include "tests/engine/PngChunks.h"

#include <vector>

namespace {

// Scales frame 0 by uneven factors and reads part of the result. An early return leaves nothing to
// release, since no decoder was made.
void scaleFrame(const std::u16string& path) {
  bool isVersion2 = false;
  IWICImagingFactory* factory = acquireWicFactory(isVersion2);
  IWICBitmapDecoder* decoder = nullptr;
  if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                WICDecodeMetadataCacheOnDemand, &decoder)))
    return;
  IWICBitmapFrameDecode* frame = nullptr;
  IWICBitmapScaler* scaler = nullptr;
  UINT width = 0, height = 0;
  // The conditions run in order, so a failed step leaves the later pointers null. The area is
  // multiplied in 64 bits because 65536 by 65536 would wrap to 0 in 32 bits and pass the limit.
  if (SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&width, &height)) &&
      width * std::uint64_t{height} <= 4096 && SUCCEEDED(factory->CreateBitmapScaler(&scaler)) &&
      SUCCEEDED(scaler->Initialize(frame, width / 2 + 1, height + 3,
                                   static_cast<WICBitmapInterpolationMode>(width % 4)))) {
    std::vector<BYTE> pixels(std::size_t{width / 2 + 1} * (height + 3) * 8);
    // Starts at row 1 and takes height + 1 rows, so its last row is height + 1, inside the height
    // + 3 rows of the scaled image.
    const WICRect rect{0, 1, static_cast<INT>(width / 2 + 1), static_cast<INT>(height + 1)};
    scaler->CopyPixels(&rect, (width / 2 + 1) * 8, static_cast<UINT>(pixels.size()), pixels.data());
  }
  safeRelease(scaler);
  safeRelease(frame);
  safeRelease(decoder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so COM is initialised once, on the first input.
  static const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  (void)com;
  // Valid checksums, so that mutations reach the decoder.
  std::vector<std::uint8_t> file(data, data + size);
  // Works on the copy because libFuzzer forbids changing its input.
  rewritePngChunkCrcs(file);
  const std::u16string path = fuzzWritePath(fuzzScratchPath("png"), file.data(), file.size());
  const std::uint32_t flagSets[] = {0, kWicForceRgba | kWicAllowMonochrome | kWicAllFrames | kWicIgnoreSrgb};
  for (std::uint32_t flags : flagSets) {
    DecodedImage image;
    ImageInfo info;
    if (SUCCEEDED(readWicImage(path.c_str(), flags, &info, image))) touchSlices(image);
  }
  scaleFrame(path);
  return 0;
}
