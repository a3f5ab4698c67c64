// config.ini reading on arbitrary text: every word, value and byte-order mark case.

#include "production/DemoConfig.h"

#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  DemoConfig config;
  readConfig(in, config);
  // Sizes the screen cannot take never get through.
  if (config.width < kMinScreenSize || config.width > kMaxScreenSize) __builtin_trap();
  if (config.height < kMinScreenSize || config.height > kMaxScreenSize) __builtin_trap();
  return 0;
}
