/*
 * Reads the compiler's command line into four strings, all of them required. Each argument is
 * either the single source file or an option whose value is attached or comes next; the table
 * links option names to the fields they fill. A failure sets error and returns nothing.
 */
#include "tools/hlslc/HlslcOptions.h"

namespace {

struct Option {
  const char* name;
  std::string HlslcOptions::*field;
};

constexpr Option kOptions[] = {
    {"Fo", &HlslcOptions::output},  // before "E"/"T" so that no prefix is taken for another
    {"E", &HlslcOptions::entry},
    {"T", &HlslcOptions::profile},
};

}  // namespace

std::optional<HlslcOptions> parseHlslcOptions(const std::vector<std::string>& arguments, std::string* error) {
  HlslcOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" is too short for an option and counts as the source name.
    if (argument.size() < 2 || argument[0] != '-') {
      if (!options.source.empty()) {
        *error = "more than one source file: " + options.source + ", " + argument;
        return std::nullopt;
      }
      options.source = argument;
      continue;
    }
    const std::string flag = argument.substr(1);
    const Option* matched = nullptr;
    for (const Option& option : kOptions)
      if (flag.rfind(option.name, 0) == 0) {
        matched = &option;
        break;
      }
    if (matched == nullptr) {
      *error = "unknown option " + argument;
      return std::nullopt;
    }
    // "-Tps_5_0" leaves "ps_5_0" here; "-T" leaves nothing, so the next argument becomes the
    // value, even if it begins with a dash.
    std::string value = flag.substr(std::char_traits<char>::length(matched->name));
    if (value.empty()) {
      if (i + 1 == arguments.size()) {
        *error = "option " + argument + " needs a value";
        return std::nullopt;
      }
      value = arguments[++i];
    }
    // A repeated option replaces the earlier value, unlike a second source, which is an error.
    options.*(matched->field) = value;
  }
  // An explicitly empty value counts as missing too.
  if (options.entry.empty() || options.profile.empty() || options.output.empty() || options.source.empty()) {
    *error = "usage: hlslc -E entry -T profile -Fo output file.hlsl";
    return std::nullopt;
  }
  return options;
}
