// Feeds arbitrary bytes to the LWO2 reader: any input must be read or refused without reading
// or writing outside the buffer.

#include "toolkit/LwoReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  readLwoData("fuzz.lwo", data, size);
  return 0;
}
