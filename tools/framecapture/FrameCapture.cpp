#include "tools/framecapture/FrameCapture.h"

#include "engine/Adapter.h"
#include "engine/App.h"
#include "engine/GpuResource.h"
#include "engine/Screen.h"
#include "engine/Subsystem.h"
#include "engine/Timer.h"
#include "platform/BassTestSeam.h"
#include "platform/Win32Window.h"
#include "production/Demo.h"
#include "tools/framecapture/FrameSheet.h"
#include "tools/toolsupport/AtomicFile.h"
#include "tools/toolsupport/PngFile.h"
#include "tools/toolsupport/ToolError.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr std::int32_t kSubsystemsRunning = 0x7f;

// The back buffer's pixels, opaque.
datagen::RgbaImage readBackBuffer(Adapter& adapter, GpuResource& backBuffer) {
  auto* source = static_cast<ID3D11Texture2D*>(backBuffer.resource);
  D3D11_TEXTURE2D_DESC desc{};
  source->GetDesc(&desc);
  desc.Usage = D3D11_USAGE_STAGING;
  desc.BindFlags = 0;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  desc.MiscFlags = 0;
  ID3D11Texture2D* staging = nullptr;
  if (adapter.device->CreateTexture2D(&desc, nullptr, &staging) != S_OK) datagen::toolFailure("cannot read the frame");
  adapter.immediateContext->CopyResource(staging, source);
  D3D11_MAPPED_SUBRESOURCE mapped{};
  if (adapter.immediateContext->Map(staging, 0, D3D11_MAP_READ, 0, &mapped) != S_OK) {
    staging->Release();
    datagen::toolFailure("cannot map the frame");
  }
  datagen::RgbaImage image(static_cast<int>(desc.Width), static_cast<int>(desc.Height));
  for (UINT y = 0; y < desc.Height; ++y) {
    std::memcpy(image.at(0, static_cast<int>(y)), static_cast<const std::uint8_t*>(mapped.pData) + y * mapped.RowPitch,
                desc.Width * 4);
    for (UINT x = 0; x < desc.Width; ++x) image.at(static_cast<int>(x), static_cast<int>(y))[3] = 255;
  }
  adapter.immediateContext->Unmap(staging, 0);
  staging->Release();
  return image;
}

// One frame step on both clocks, as the run loop's ticks would give it.
void advanceClocks(double dt) {
  for (Timer* timer : {&globalTimer, &sceneTimer}) {
    timer->delta = dt;
    timer->total += dt;
  }
}

void registerWindowClass() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = u"Halvane";
  RegisterClassW(&windowClass);
}

}  // namespace

std::string captureFileName(const std::string& outDir, double t) {
  char name[64];
  std::snprintf(name, sizeof name, "frame-%07.3f.png", t);
  return outDir + "/" + name;
}

void runCapture(const CaptureOptions& options) {
  AppSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  appSettings = settings;
  registerWindowClass();
  currentScreen = new Screen(settings);
  kestrix::Subsystem::setGlobalLevel(kSubsystemsRunning);

  // Pinned before the track starts, so the music clock never runs on its own.
  bassTestPinPosition(0, 0.0);
  auto* demo = new Demo;
  demo->init();
  globalTimer.reset();
  sceneTimer.reset();

  double t = 0.0;
  std::vector<CapturedFrame> sheetFrames;
  for (double captureTime : options.times) {
    while (t < captureTime) {
      const double next = std::min(t + options.step, captureTime);
      advanceClocks(next - t);
      t = next;
      bassTestPinPosition(0, t);
      demo->update();
      currentAdapter->immediateContext->ClearState();
      demo->render();
    }
    const std::string path = captureFileName(options.outDir, captureTime);
    datagen::RgbaImage frame = readBackBuffer(*currentAdapter, *currentScreen->backBuffer);
    datagen::writeFileAtomically(path, datagen::encodePng(frame));
    std::fprintf(stderr, "framecapture: %s at %.6f s of music time\n", path.c_str(), demo->musicTime);
    if (!options.sheetPath.empty()) sheetFrames.push_back({captureTime, std::move(frame)});
  }
  if (!options.sheetPath.empty()) {
    datagen::writeFileAtomically(options.sheetPath, datagen::encodePng(composeFrameSheet(sheetFrames)));
    std::fprintf(stderr, "framecapture: %s with %zu frames\n", options.sheetPath.c_str(), sheetFrames.size());
  }

  demo->shutdown();
  delete demo;
  kestrix::Subsystem::setGlobalLevel(0);
  delete currentScreen;
  currentScreen = nullptr;
}
