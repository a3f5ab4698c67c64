#pragma once
// The main of a scene bench: a headless screen of the size "--size=WxH" asks for (BenchSize.h),
// started as the demo starts it (COM, every subsystem logging, the post stack made for that
// size); the fixture made on it, the benchmarks run, then the fixture dropped (its scene
// released with it) before the screen is closed.

#include "bench/BenchSize.h"
#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/Subsystem.h"
#include "platform/HeapPolicy.h"
#include "platform/WicImaging.h"
#include "toolkit/PostStack.h"
#include "tools/headless/HeadlessScreen.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

template <class Fixture>
int runSceneBench(int argc, char** argv, std::unique_ptr<Fixture>& fixture) {
  setHeapPolicy();
  constexpr int kLogAll = 0x7f;
  int width = 0;
  int height = 0;
  takeBenchSize(argc, argv, width, height);
  benchmark::Initialize(&argc, argv);
  benchmark::AddCustomContext("size", std::to_string(width) + "x" + std::to_string(height));
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::unique_ptr<Screen> screen = openHeadlessScreen(width, height);
  kestrix::Subsystem::setGlobalLevel(kLogAll);
  Camera postCamera;
  postCamera.updateProjection(width, height);
  PostStack::instance().init(currentAdapter, *screen, postCamera);
  fixture = std::make_unique<Fixture>(*screen);
  benchmark::RunSpecifiedBenchmarks();
  fixture.reset();
  kestrix::Subsystem::setGlobalLevel(0);
  closeHeadlessScreen(std::move(screen));
  benchmark::Shutdown();
  return 0;
}
