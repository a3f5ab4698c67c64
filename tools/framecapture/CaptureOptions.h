#pragma once
// The command line of framecapture.

#include <optional>
#include <string>
#include <vector>

struct CaptureOptions {
  int width = 1280;
  int height = 720;
  double step = 1.0 / 60.0;  // seconds of music time between frames
  std::string outDir = "frames";
  std::string sheetPath;  // also every frame on one contact sheet there, when not empty
  std::vector<double> times;  // ascending
};

// framecapture [--size WxH] [--step seconds] [--out folder] [--sheet file] time...; null (after a message on
// the standard error) when the line cannot be read.
std::optional<CaptureOptions> parseCaptureOptions(const std::vector<std::string>& args);
