#pragma once
// Failure of an offline generator: one line on stderr and a non-zero exit, so the build stops.

#include <string>

namespace datagen {

[[noreturn]] void toolFailure(const std::string& message);

}  // namespace datagen
