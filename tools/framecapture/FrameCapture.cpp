/*
 * Plays the demo offline: for each chosen time it steps the clocks, the pinned music position and
 * the demo together up to that time, then writes the back buffer as a PNG. One time variable runs
 * through all captures, so each continues from the one before. When a contact sheet is wanted, the
 * frames are kept in memory until the end.
 */
#include "tools/framecapture/FrameCapture.h"

#include "engine/Adapter.h"
#include "engine/App.h"
#include "engine/GpuResource.h"
#include "engine/Screen.h"
#include "engine/Subsystem.h"
#include "engine/Timer.h"
#include "platform/BassTestSeam.h"
#include "production/Demo.h"
#include "tools/framecapture/FrameSheet.h"
#include "tools/headless/HeadlessScreen.h"
#include "tools/headless/OpaqueImage.h"
#include "tools/toolsupport/AtomicFile.h"
#include "tools/toolsupport/PngFile.h"
#include "tools/toolsupport/ToolError.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kSubsystemsRunning = 0x7f;

// One frame step on both clocks, as the run loop's ticks would give it.
void advanceClocks(double dt) {
  for (Timer* timer : {&globalTimer, &sceneTimer}) {
    timer->delta = dt;
    timer->total += dt;
  }
}

}  // namespace

std::string captureFileName(const std::string& outDir, double t) {
  char name[64];
  // Zero-padded to seven characters, so that names sort by time: 12.5 gives frame-012.500.png.
  std::snprintf(name, sizeof name, "frame-%07.3f.png", t);
  return outDir + "/" + name;
}

void runCapture(const CaptureOptions& options) {
  std::unique_ptr<Screen> screen = openHeadlessScreen(options.width, options.height, windowProc);
  appSettings = screen->settings;
  kestrix::Subsystem::setGlobalLevel(kSubsystemsRunning);

  // Pinned before the track starts, so the music clock never runs on its own.
  bassTestPinPosition(0, 0.0);
  auto demo = std::make_unique<Demo>();
  demo->init();
  // Reset after init, so both clocks start at 0 together with t.
  globalTimer.reset();
  sceneTimer.reset();

  double t = 0.0;
  std::vector<CapturedFrame> sheetFrames;
  for (double captureTime : options.times) {
    while (t < captureTime) {
      // The last step is cut short to land on the capture time: with a step of 0.5, a capture at
      // 1.2 takes steps of 0.5, 0.5 and 0.2.
      const double next = std::min(t + options.step, captureTime);
      advanceClocks(next - t);
      t = next;
      // Pinned before update, so that the demo sees the music position of this step.
      bassTestPinPosition(0, t);
      demo->update();
      // Drops the bindings the previous frame left on the device context.
      currentAdapter->immediateContext->ClearState();
      demo->render();
    }
    const std::string path = captureFileName(options.outDir, captureTime);
    datagen::RgbaImage frame = readOpaqueImage(screen->adapter.get(), screen->backBuffer.get(), "the frame");
    datagen::writeFileAtomically(path, datagen::encodePng(frame));
    std::fprintf(stderr, "framecapture: %s at %.6f s of music time\n", path.c_str(), demo->musicTime);
    // Moved only after the PNG has been encoded from it.
    if (!options.sheetPath.empty()) sheetFrames.push_back({captureTime, std::move(frame)});
  }
  if (!options.sheetPath.empty()) {
    datagen::writeFileAtomically(options.sheetPath, datagen::encodePng(composeFrameSheet(sheetFrames)));
    std::fprintf(stderr, "framecapture: %s with %zu frames\n", options.sheetPath.c_str(), sheetFrames.size());
  }

  // The demo goes first, while the subsystems and the screen it was set up with still exist.
  demo->shutdown();
  demo.reset();
  kestrix::Subsystem::setGlobalLevel(0);
  closeHeadlessScreen(std::move(screen));
}
