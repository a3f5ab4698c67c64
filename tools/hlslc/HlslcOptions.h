#pragma once
// The command line of hlslc: -E entry -T profile -Fo output, and one source file. An option's
// value may follow it as the next argument or be joined to it ("-Foout.vs").

#include <optional>
#include <string>
#include <vector>

struct HlslcOptions {
  std::string entry;
  std::string profile;
  std::string output;
  std::string source;
};

// The options, or empty with the reason in *error.
std::optional<HlslcOptions> parseHlslcOptions(const std::vector<std::string>& arguments, std::string* error);
