// PNG decoding through the imaging layer on arbitrary files: the image loader with and without
// format flags, and a scaled copy of small frames.

#include "FuzzInput.h"

#include "engine/WicReader.h"

#include <vector>

namespace {

// Works bit by bit without a table: 0u - (crc & 1) is all ones when the low bit is set and zero
// otherwise, so the polynomial is xored in only for a set bit.
std::uint32_t crc32Of(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// Rewrites every whole chunk's CRC so that mutations reach the decoder instead of its checksum.
std::vector<std::uint8_t> withValidCrcs(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> file(data, data + size);
  // Skips the eight-byte signature. A chunk has 12 bytes around its payload (length, type, CRC),
  // so input below 20 bytes passes through unchanged.
  std::size_t at = 8;
  while (at + 12 <= file.size()) {
    const std::uint64_t length = std::uint64_t{file[at]} << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
    // The loop condition keeps this subtraction from wrapping. A chunk that runs past the end
    // stops the rewrite and keeps its bytes.
    if (length > file.size() - at - 12) break;
    // The CRC covers the four type bytes and the payload, but not the length.
    const std::uint32_t crc = crc32Of(&file[at + 4], static_cast<std::size_t>(length) + 4);
    const std::size_t end = at + 8 + static_cast<std::size_t>(length);
    for (int i = 0; i < 4; ++i) file[end + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    at = end + 4;
  }
  return file;
}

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
  // The product is taken in 64 bits so that it cannot overflow, and the limit of 4096 pixels keeps
  // the work per input small.
  if (SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&width, &height)) &&
      width * std::uint64_t{height} <= 4096 && SUCCEEDED(factory->CreateBitmapScaler(&scaler)) &&
      SUCCEEDED(scaler->Initialize(frame, width / 2 + 1, height + 3,
                                   static_cast<WICBitmapInterpolationMode>(width % 4)))) {
    // A 5 by 3 frame is scaled to 3 by 6 and gets 3 * 6 * 8 = 144 bytes; the rectangle leaves out
    // the first row and asks for 4 rows.
    std::vector<BYTE> pixels(std::size_t{width / 2 + 1} * (height + 3) * 8);
    const WICRect rect{0, 1, static_cast<INT>(width / 2 + 1), static_cast<INT>(height + 1)};
    scaler->CopyPixels(&rect, (width / 2 + 1) * 8, static_cast<UINT>(pixels.size()), pixels.data());
  }
  safeRelease(scaler);
  safeRelease(frame);
  safeRelease(decoder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A static, so COM is initialised on the first input only and stays up for the whole run.
  static const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  (void)com;
  const std::vector<std::uint8_t> file = withValidCrcs(data, size);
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
