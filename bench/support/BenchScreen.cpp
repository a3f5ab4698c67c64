/*
 * Times GPU work by drawing into a target and blocking until that drawing is done, then hands the
 * seconds to the benchmark library as manual time. The constructor opens the screen and aims the
 * camera before it builds the waiter and the fill pass on the screen's adapter. The measurements
 * here go through timed(), which runs a callback and waits on the target it returns.
 * registerTimed() turns such a measurement into a benchmark and adds CPU time.
 */
#include "bench/support/BenchScreen.h"

#include "engine/Adapter.h"
#include "engine/GpuResource.h"
#include "engine/Screen.h"
#include "engine/Subsystem.h"
#include "toolkit/PassSetup.h"
#include "tools/headless/HeadlessScreen.h"
#include "tools/postchain/GpuWait.h"
#include "tools/postchain/TestScene.h"
#include "tools/postchain/TestSceneTextures.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>
#include <vector>

namespace {

constexpr int kLogAll = 0x7f;

// Dereferences the found element, so the list must not be empty.
double minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// CPU seconds of every thread of the process, the rasterizer's included.
double processSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

BenchScreen::BenchScreen(int width, int height)
    : width_(width), height_(height), screen_(openHeadlessScreen(width, height)) {
  kestrix::Subsystem::setGlobalLevel(kLogAll);
  camera_.lookAt({0, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0});
  camera_.updateProjection(width, height);
  wait_ = std::make_unique<postchain::GpuWait>(adapter());
  fill_ = std::make_unique<BareFullScreenPass>(adapter(), width, height);
  // The first fill draws here and its time is dropped, so one-time costs stay out of the measured
  // fills.
  fill();
}

BenchScreen::~BenchScreen() {
  // Both were made on the adapter that screen_ owns, so they go before the screen is closed. Left
  // to member destruction they would outlive it.
  fill_.reset();
  wait_.reset();
  kestrix::Subsystem::setGlobalLevel(0);
  closeHeadlessScreen(std::move(screen_));
}

Adapter* BenchScreen::adapter() const { return screen_->adapter.get(); }

Context* BenchScreen::context() const { return adapter()->context.get(); }

std::unique_ptr<GpuResource> BenchScreen::target(FormatCode format) const {
  return createPassTarget(adapter(), width_, height_, format);
}

std::unique_ptr<postchain::TestSceneTextures> BenchScreen::testScene() const {
  return std::make_unique<postchain::TestSceneTextures>(
      adapter(), postchain::castTestScene(width_, height_, camera_.nearPlane, camera_.farPlane));
}

double BenchScreen::timed(const std::function<GpuResource*()>& draw) {
  // The clock starts before draw() runs, so issuing the commands counts as well as waiting for
  // them.
  const auto start = std::chrono::steady_clock::now();
  wait_->until(draw());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BenchScreen::wait(GpuResource* drawn) { wait_->until(drawn); }

double BenchScreen::waitAlone() {
  // Issues no drawing: it waits on the target of an earlier fill, which leaves the cost of the
  // wait itself.
  return timed([this] { return fill_->target(); });
}

double BenchScreen::fill() {
  return timed([this] {
    fill_->draw();
    return fill_->target();
  });
}

void registerTimed(const std::string& name, BenchSize size, std::function<double()> iteration) {
  const std::string sized = name + "/" + std::to_string(size.width) + "x" + std::to_string(size.height);
  // Captures iteration by copy because the benchmark runs after this function has returned.
  benchmark::RegisterBenchmark(sized.c_str(), [iteration](benchmark::State& state) {
    double work = 0.0;
    for (auto _ : state) {
      // CPU time brackets the whole call, while the iteration time is what the call returns, so
      // set-up inside the call shows up in workMs alone.
      const double before = processSeconds();
      state.SetIterationTime(iteration());
      work += processSeconds() - before;
    }
    // Averaged over the iterations: 0.5 s of work in 100 iterations gives 5 ms.
    state.counters["workMs"] = benchmark::Counter(work * 1e3, benchmark::Counter::kAvgIterations);
  })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->ComputeStatistics("min", minimum);
}
