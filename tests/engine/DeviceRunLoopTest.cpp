/*
 * Runs a small application through App::run and checks which device globals exist at init, at
 * shutdown and at deletion. ClearingApp writes what it sees into a Record owned by the test, and
 * its third update asks the loop to quit. Once run has returned, the test compares the frame
 * count, one pixel read back from the last frame and the order of the steps.
 */
#include "ScreenFixture.h"

#include "engine/App.h"
#include "engine/Context.h"
#include "engine/RenderTargetSet.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// What the application saw; it outlives the application, which the run loop deletes.
struct Record {
  std::vector<std::string> steps;
  int frames = 0;
  std::uint32_t firstPixel = 0;
};

std::string devices() {
  return std::string(currentScreen ? "screen" : "no screen") + (currentAdapter ? ", adapter" : ", no adapter");
}

// Clears the back buffer every frame and quits after three frames.
class ClearingApp : public kestrix::App {
public:
  explicit ClearingApp(Record& record) : record_(record) {}
  ~ClearingApp() override { record_.steps.push_back("deleted: " + devices()); }
  void init() override { record_.steps.push_back("init: " + devices()); }
  void update() override {
    if (++record_.frames == 3) quitRequested = true;
  }
  void render() override {
    Screen* screen = currentScreen;
    currentAdapter->context->bindTargets(
        RenderTargetSet(kClearColor | kClearDepthStencil, 0x3366CCFFu, screen->backBuffer.get(), screen->depthBuffer.get(), 0));
    record_.firstPixel = ScreenTest::readPixels(screen->backBuffer.get())[0];
    currentAdapter->context->unbindTargets();
  }
  void shutdown() override { record_.steps.push_back("shutdown: " + devices()); }

private:
  Record& record_;
};

}  // namespace

TEST(DeviceRunLoop, RunsFramesIntoTheBackBufferAndTearsTheDeviceDownAfterShutdown) {
  // quitRequested is a global that update sets, so it is cleared both before and after the run to
  // keep one test's state out of the next.
  quitRequested = false;
  AppSettings settings;
  settings.width = 96;
  settings.height = 54;
  Record record;
  kestrix::App::run(std::make_unique<ClearingApp>(record), settings);
  quitRequested = false;

  EXPECT_EQ(record.frames, 3);
  // The clear colour 0x3366CCFF comes back byte-reversed: memory holds 33 66 CC FF, which a
  // little-endian 32-bit read gives as 0xFFCC6633.
  EXPECT_EQ(record.firstPixel, 0xFFCC6633u);
  EXPECT_EQ(currentScreen, nullptr);
  EXPECT_EQ(currentAdapter, nullptr);
  EXPECT_EQ(record.steps, (std::vector<std::string>{"init: screen, adapter", "shutdown: screen, adapter",
                                                    "deleted: no screen, no adapter"}));
}
