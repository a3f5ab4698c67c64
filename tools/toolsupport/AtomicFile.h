#pragma once
// Whole-file output that readers never see half written: the bytes go to a temporary file next
// to the target, which is then renamed over it. Several build trees may regenerate the same file
// at once; each uses its own temporary name.

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

// Creates the parent folders as needed. Fails the tool on any I/O error.
void writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace datagen
