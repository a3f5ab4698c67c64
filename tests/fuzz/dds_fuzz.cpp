// The DDS reader on arbitrary files, with the caller flags off and with the converting ones on.

#include "FuzzInput.h"

#include "engine/DdsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string path = fuzzWritePath(fuzzScratchPath("dds"), data, size);
  const std::uint32_t flagSets[] = {
      0, kDdsLegacyDwordPitch | kDdsInvertRgb10A2Swap | kDdsForceRgbaOrder | kDdsNo16BitFormats |
             kDdsExpandLuminance};
  for (std::uint32_t flags : flagSets) {
    DecodedImage image;
    ImageInfo info;
    if (SUCCEEDED(readDdsImage(path.c_str(), flags, &info, image))) touchSlices(image);
  }
  return 0;
}
