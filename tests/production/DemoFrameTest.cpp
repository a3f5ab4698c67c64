#include "production/Demo.h"

#include "engine/Context.h"
#include "engine/Random.h"
#include "engine/GpuResource.h"
#include "engine/Timer.h"
#include "platform/BassTestSeam.h"
#include "tests/engine/LogCapture.h"
#include "tests/production/ProductionScreen.h"
#include "tests/support/ScratchFolder.h"
#include "toolkit/MeshCache.h"
#include "toolkit/ShaderBlobRegistry.h"
#include "toolkit/ShaderLoader.h"
#include "toolkit/SpriteOverlay.h"
#include "toolkit/TextureCache.h"
#include "tools/headless/TexelReadback32.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {


// Accepts a normal exit with a nonzero code and nothing else, so a crash by signal cannot pass for
// the expected fatal error.
bool exitedWithFailure(int status) {
  return WIFEXITED(status) && WEXITSTATUS(status) != 0;
}

// The whole Demo on the 1280 x 720 screen, its music pinned by the audio layer's test seam and
// its frames stepped as the run loop would step them.
class DemoFrames : public ProductionScreenTest {
protected:
  static void SetUpTestSuite() {
    ProductionScreenTest::SetUpTestSuite();
    // Makes gtest start the test binary anew for each death test; a plain fork would carry over
    // the calling thread alone, without any others the process has running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }

  void SetUp() override {
    ProductionScreenTest::SetUp();
    // Pinned before a test creates its Demo, so the music time starts at 0.
    bassTestPinPosition(0, 0.0);
  }

  void TearDown() override {
    bassTestUnpinPosition(0);
    ProductionScreenTest::TearDown();
  }

  // Frames of a quarter second: every event still arrives in its frame, and the lit scenes at
  // this size take the better part of a second a frame here.
  static constexpr double kFrame = 0.25;

  // Frames of kFrame of music time up to t; the picture of the last one.
  std::vector<std::uint32_t> playTo(Demo& demo, double t) {
    while (now < t) {
      const double step = std::min(kFrame, t - now);
      now += step;
      for (Timer* timer : {&globalTimer, &sceneTimer}) {
        timer->delta = step;
        timer->total += step;
      }
      bassTestPinPosition(0, now);
      demo.update();
      currentAdapter->immediateContext->ClearState();
      demo.render();
    }
    return backBuffer();
  }

  static std::vector<std::uint32_t> backBuffer() {
    std::vector<std::uint32_t> pixels = readTexels32(adapter(), currentScreen->backBuffer.get());
    for (std::uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
  }

  static int countOf(const std::vector<std::uint32_t>& pixels, std::uint32_t color) {
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), color));
  }

  static int distinctColors(std::vector<std::uint32_t> pixels) {
    std::sort(pixels.begin(), pixels.end());
    return static_cast<int>(std::unique(pixels.begin(), pixels.end()) - pixels.begin());
  }

  static int channel(std::uint32_t pixel, int index) { return static_cast<int>((pixel >> (8 * index)) & 0xFF); }
  // Red well above blue: the glow of the gates and their lights.
  static bool warm(std::uint32_t pixel) { return channel(pixel, 0) > channel(pixel, 2) + 40; }
  static bool dark(std::uint32_t pixel) {
    return channel(pixel, 0) < 0x40 && channel(pixel, 1) < 0x40 && channel(pixel, 2) < 0x40;
  }

  // Carries on from one playTo call to the next: after 5.0, a call for 9.0 plays just the four
  // seconds between.
  double now = 0.0;
};

TEST_F(DemoFrames, CardsAreDrawnOverTheSceneAndTheSectionsSwitchScenes) {
  Demo demo;
  demo.init();
  EXPECT_EQ(demo.scenes.size(), static_cast<std::size_t>(SceneCount));
  EXPECT_NE(demo.musicChannel, 0u);
  EXPECT_NE(demo.gBuffer.textures[3].get(), nullptr);

  // The tunnel seen from outside: orange glowing gates on the dark.
  const auto opening = playTo(demo, 5.0);
  EXPECT_EQ(demo.musicTime, 5.0);
  EXPECT_GT(distinctColors(opening), 1000);
  EXPECT_GT(std::count_if(opening.begin(), opening.end(), warm), kWidth * kHeight / 200);
  EXPECT_TRUE(dark(opening[10 * kWidth + 10]));

  // "durnel.png" fully faded in at the centre; the rest of the frame is still the scene.
  const auto card = playTo(demo, 9.0);
  EXPECT_TRUE(dark(card[10 * kWidth + 10]));
  int bright = 0;
  for (std::uint32_t p : card) bright += (p & 0xFF) > 0xE0 && ((p >> 8) & 0xFF) > 0xE0 && (p >> 16) > 0xE0;
  EXPECT_GT(bright, 5000);

  const auto crystals = playTo(demo, 44.0);
  EXPECT_EQ(demo.currentScene, SceneCrystals);
  // The lit crystal field: many colours, neither white nor, but for the sky above it, black.
  EXPECT_GT(distinctColors(crystals), 1000);
  EXPECT_LT(countOf(crystals, 0x000000), kWidth * kHeight / 4);
  EXPECT_LT(countOf(crystals, 0xFFFFFF), kWidth * kHeight / 10);
  EXPECT_NEAR(sceneTimer.total, 44.0 - 43.236111, kFrame + 1e-6);
  EXPECT_FALSE(quitRequested);

  demo.shutdown();
  for (const std::unique_ptr<Scene>& scene : demo.scenes) EXPECT_EQ(scene, nullptr);
}

TEST_F(DemoFrames, AMissingStageFileStopsTheDemoBeforeTheFirstFrame) {
  // The entry is added inside the statement, so it exists in the child process and the list of
  // this process stays as it was.
  EXPECT_EXIT(
      {
        shaderLoadFailures.push_back("data//binShaders//gonemainPS.ps");
        Demo demo;
        demo.init();
      },
      exitedWithFailure, "Fatal error: Missing shader stage files: data//binShaders//gonemainPS.ps");
}

// The source's data folders, all but the music, linked into the folder.
void linkDataWithoutMusic(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir / "data");
  for (const char* folder : {"binShaders", "shaders", "meshes", "textures"})
    std::filesystem::create_directory_symlink(std::filesystem::path(HALVANE_SOURCE_DIR) / "data" / folder,
                                              dir / "data" / folder);
}

TEST_F(DemoFrames, AMissingTrackStopsTheDemoNamingTheFileAndTheReason) {
  const ScratchFolder folder;
  const std::filesystem::path& dir = folder.path();
  linkDataWithoutMusic(dir);
  EXPECT_EXIT(
      {
        std::filesystem::current_path(dir);
        Demo demo;
        demo.init();
      },
      exitedWithFailure,
      "Fatal error: Cannot play the music <data//music//drevanTide.mp3>: BASS_SampleLoad failed \\(error 2: the file "
      "cannot be opened\\)");
}

TEST_F(DemoFrames, ATrackShorterThanTheScriptLeavesTheMusicTimeToTheClock) {
  // The first second or so of the track: a whole MP3 that ends long before the script.
  constexpr std::size_t kShortTrackBytes = 20000;
  const ScratchFolder folder;
  const std::filesystem::path& dir = folder.path();
  linkDataWithoutMusic(dir);
  std::filesystem::create_directory(dir / "data" / "music");
  std::ifstream track(std::filesystem::path(HALVANE_SOURCE_DIR) / "data" / "music" / "drevanTide.mp3",
                      std::ios::binary);
  std::vector<char> start(kShortTrackBytes);
  ASSERT_TRUE(track.read(start.data(), static_cast<std::streamsize>(start.size())));
  std::ofstream(dir / "data" / "music" / "drevanTide.mp3", std::ios::binary)
      .write(start.data(), static_cast<std::streamsize>(start.size()));

  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  Demo demo;
  demo.init();
  std::filesystem::current_path(previous);
  LogCapture log;
  playTo(demo, 6.0);
  // From the frame that finds the end, the clock's steps: at most one frame behind.
  EXPECT_NEAR(demo.musicTime, 6.0, kFrame + 1e-6);
  EXPECT_TRUE(demo.timeline.find("Helm + Tunel")->started);
  const std::string& lines = log.text();
  const std::string ended = "Music track <data//music//drevanTide.mp3> ended at ";
  EXPECT_EQ(lines.find(ended), lines.rfind(ended)) << lines;
  EXPECT_NE(lines.find(ended), std::string::npos) << lines;
  demo.shutdown();
}

TEST_F(DemoFrames, AnUnreadablePositionLeavesTheMusicTimeToTheClock) {
  Demo demo;
  demo.init();
  playTo(demo, 2.0);
  // The library gone: the channel's position can no longer be read.
  BASS_Free();
  LogCapture log;
  playTo(demo, 3.0);
  EXPECT_NEAR(demo.musicTime, 3.0, kFrame + 1e-6);
  EXPECT_TRUE(log.contains("Music position of <data//music//drevanTide.mp3> cannot be read (error 5: invalid handle)"))
      << log.text();
  demo.shutdown();
}

// What each scene finds when the Demo calls it, for checking the order of the start-up and
// shutdown steps around the scenes.
struct StepRecord {
  Demo* demo = nullptr;
  std::uint32_t generatorAtSceneInit = 0;
  std::vector<std::string> steps;
};
StepRecord stepRecord;

class StepScene : public Scene {
public:
  StepScene(Screen* screen, Adapter* adapter, Context* context, int index)
      : Scene(screen, adapter, context), index_(index) {}
  ~StepScene() override { stepRecord.steps.push_back("delete " + std::to_string(index_)); }

  void init() override {
    Demo& demo = *stepRecord.demo;
    const bool set = demo.timeline.find("DEMO END") && demo.timeline.onBegin.function &&
                     demo.camera.eye.z == -8.0f && randomState() == stepRecord.generatorAtSceneInit &&
                     !SpriteOverlay::instance().sprites.empty() && demo.gBuffer.textures[3] &&
                     demo.musicChannel == 0;
    stepRecord.steps.push_back("init " + std::to_string(index_) + (set ? "" : " too early or too late"));
  }
  void update() override {}
  void render(const GBuffer&) override {}
  void release() override {
    const bool cachesReleased = std::all_of(meshCache.begin(), meshCache.end(), [](auto& e) { return !e.second; }) &&
                                std::all_of(textureCache.begin(), textureCache.end(), [](auto& e) { return !e.second; }) &&
                                std::all_of(shaderBlobRegistry.begin(), shaderBlobRegistry.end(),
                                            [](auto& e) { return !e.second; });
    stepRecord.steps.push_back("release " + std::to_string(index_) + (cachesReleased ? "" : " before the caches"));
  }

private:
  int index_;
};

TEST_F(DemoFrames, ScenesAreSetUpAfterEverythingButTheMusicAndReleasedAfterTheCaches) {
  // The post stack's ambient occlusion takes the shared generator's first 78 draws.
  constexpr std::uint32_t kSeed = 4242;
  seedRandom(kSeed);
  for (int i = 0; i < 78; ++i) randomDraw();
  Demo demo;
  stepRecord = {&demo, randomState(), {}};
  demo.sceneMaker = [](Screen* screen, Adapter* adapter, Context* context) {
    std::vector<std::unique_ptr<Scene>> scenes;
    for (int i = 0; i < SceneCount; ++i) scenes.push_back(std::make_unique<StepScene>(screen, adapter, context, i));
    return scenes;
  };
  seedRandom(kSeed);
  demo.init();
  EXPECT_NE(demo.musicChannel, 0u);
  demo.shutdown();
  EXPECT_EQ(stepRecord.steps, (std::vector<std::string>{"init 0", "init 1", "init 2", "init 3", "init 4", "release 0",
                                                          "delete 0", "release 1", "delete 1", "release 2", "delete 2",
                                                          "release 3", "delete 3", "release 4", "delete 4"}));
}

}  // namespace
