#pragma once
// Drives the Demo through the music from 0 s in fixed steps, with the track's position pinned
// to each step, and writes the back buffer at each chosen time as a PNG file.

#include "tools/framecapture/CaptureOptions.h"

#include <string>

// The file a capture at time t goes to.
std::string captureFileName(const std::string& outDir, double t);

// Runs the capture; the process's window, device and subsystems are set up and torn down here.
void runCapture(const CaptureOptions& options);
