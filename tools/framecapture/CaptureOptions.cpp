/*
 * Turns the argument list into CaptureOptions in one pass from left to right, where an argument
 * that is no known option must be a time. The first bad argument ends the parse through usage,
 * which prints the problem and returns null.
 */
#include "tools/framecapture/CaptureOptions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kMinSize = 2;
constexpr int kMaxSize = 16384;

bool readNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // For empty text end already points at the terminator, so emptiness needs its own test.
  return !text.empty() && *end == '\0';
}

bool readSize(const std::string& text, int& width, int& height) {
  int consumed = 0;
  // %n does not count towards the result of 2; it stores the length read, so "640x360p" gives 8 of
  // 9 characters and is refused.
  if (std::sscanf(text.c_str(), "%dx%d%n", &width, &height, &consumed) != 2) return false;
  return static_cast<std::size_t>(consumed) == text.size() && width >= kMinSize && width <= kMaxSize &&
         height >= kMinSize && height <= kMaxSize;
}

std::optional<CaptureOptions> usage(const char* problem) {
  std::fprintf(stderr, "framecapture: %s\nusage: framecapture [--size WxH] [--step seconds] [--out folder] [--sheet file] time...\n",
               problem);
  return std::nullopt;
}

}  // namespace

std::optional<CaptureOptions> parseCaptureOptions(const std::vector<std::string>& args) {
  CaptureOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--size") {
      // hasValue is tested first, so ++i stays inside args.
      if (!hasValue || !readSize(args[++i], options.width, options.height)) return usage("--size needs WxH, 2 to 16384");
    } else if (arg == "--step") {
      // The negated comparison also refuses a NaN, which strtod accepts.
      if (!hasValue || !readNumber(args[++i], options.step) || !(options.step > 0.0) || options.step > 1.0)
        return usage("--step needs seconds above 0, at most 1");
    } else if (arg == "--out") {
      if (!hasValue) return usage("--out needs a folder");
      options.outDir = args[++i];
    } else if (arg == "--sheet") {
      if (!hasValue) return usage("--sheet needs a file name");
      options.sheetPath = args[++i];
    } else {
      double time = 0.0;
      if (!readNumber(arg, time) || !(time >= 0.0) || time > 3600.0) return usage("a time is seconds from 0 to 3600");
      options.times.push_back(time);
    }
  }
  if (options.times.empty()) return usage("no time given");
  // runCapture only steps forward in time, so the times must ascend.
  std::sort(options.times.begin(), options.times.end());
  return options;
}
