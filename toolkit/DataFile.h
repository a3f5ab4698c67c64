#pragma once
// Whole-file reads of the toolkit's binary data files (models, compiled shader stages).

#include <cstdint>
#include <string>
#include <vector>

// The whole file at path into bytes. False, after a log line naming the file, when it is
// missing, too large for one read or cannot be read.
bool readDataFile(const std::string& path, std::vector<std::uint8_t>& bytes);
