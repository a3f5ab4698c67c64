/*
 * Runs the production as one App: init builds everything and starts the track, update turns the
 * track position into a music time for the timeline, and render draws the current scene with the
 * sprite overlay on top. The timeline handlers are static functions that recover the Demo from
 * their context pointer and forward events to the scene at currentScene, which a section's begin
 * event changes. The scenes vector must hold one entry per SceneIndex value. After shutdown its
 * slots are null, so update, render and the handlers must not run again.
 */
#include "production/Demo.h"

#include "engine/Adapter.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/RenderTargetSet.h"
#include "engine/Screen.h"
#include "engine/Timer.h"
#include "production/cosmicgate/CosmicGate.h"
#include "production/crystals/Crystals.h"
#include "production/jalousies/Jalousies.h"
#include "production/plates/Plates.h"
#include "production/Scene.h"
#include "production/metaballs/Metaballs.h"
#include "toolkit/MeshCache.h"
#include "toolkit/PostStack.h"
#include "toolkit/ShaderBlobRegistry.h"
#include "toolkit/ShaderLoader.h"
#include "toolkit/SpriteOverlay.h"
#include "toolkit/TextureCache.h"

#include <cstdio>
#include <string>

namespace {

// The track the timeline's times are set to.
constexpr const char* kMusicPath = "data//music//drevanTide.mp3";
constexpr const char* kDemoEnd = "DEMO END";
constexpr DWORD kMusicRate = 44100;
constexpr QWORD kBassPositionError = ~QWORD{0};
// Start-up trace steps, by SceneIndex.
constexpr const char* kSceneInitSteps[SceneCount] = {"CosmicGate init", "Crystals init", "Metaballs init",
                                                     "Jalousies init", "Plates init"};

const char* bassErrorText(int code) {
  switch (code) {
    case BASS_ERROR_MEM: return "out of memory";
    case BASS_ERROR_FILEOPEN: return "the file cannot be opened";
    case BASS_ERROR_HANDLE: return "invalid handle";
    case BASS_ERROR_INIT: return "the audio library is not initialised";
    case BASS_ERROR_NOCHAN: return "no free channel";
    case BASS_ERROR_ILLPARAM: return "invalid parameter";
    case BASS_ERROR_DEVICE: return "invalid device";
    case BASS_ERROR_NOTAVAIL: return "not available";
    case BASS_ERROR_FILEFORM: return "not a playable MP3 file";
    default: return "unknown error";
  }
}

// BASS_ErrorGetCode reports on the latest BASS call, so it is read before anything else. As this
// never returns, startMusic needs no further checks after a failure.
[[noreturn]] void musicFailure(const char* call) {
  const int code = BASS_ErrorGetCode();
  const std::string message = std::string("Cannot play the music <") + kMusicPath + ">: " + call + " failed (error " +
                              std::to_string(code) + ": " + bassErrorText(code) + ")";
  kestrix::fatalError(message.c_str());
}

// Stage files that failed to load leave programs that cannot be drawn.
void stopOnShaderLoadFailures() {
  if (shaderLoadFailures.empty()) return;
  std::string message = "Missing shader stage files:";
  for (const std::string& path : shaderLoadFailures) message += " " + path;
  kestrix::fatalError(message.c_str());
}

void printTrace(const TimelineEvent& event) {
  std::printf("%f %f %s\n", event.start, event.end, event.name.c_str());
  std::fflush(stdout);
}

Demo& demoOf(void* context) {
  return *static_cast<Demo*>(context);
}

}  // namespace

// The vector gets its full size first and each slot is filled by its SceneIndex, so the order of
// these lines does not decide which section a scene serves.
std::vector<std::unique_ptr<Scene>> makeProductionScenes(Screen* screen, Adapter* adapter, Context* context) {
  std::vector<std::unique_ptr<Scene>> scenes(SceneCount);
  scenes[SceneCosmicGate] = std::make_unique<CosmicGate>(screen, adapter, context);
  scenes[SceneCrystals] = std::make_unique<Crystals>(screen, adapter, context);
  scenes[SceneMetaballs] = std::make_unique<Metaballs>(screen, adapter, context);
  scenes[SceneJalousies] = std::make_unique<Jalousies>(screen, adapter, context);
  scenes[ScenePlates] = std::make_unique<Plates>(screen, adapter, context);
  return scenes;
}

Demo::Demo() = default;

Demo::~Demo() = default;

void Demo::init() {
  screen = currentScreen;
  adapter = screen->adapter.get();
  context = adapter->context.get();
  currentScene = SceneCosmicGate;
  musicTime = 0.0;
  clockCarriesMusic = false;

  scenes = sceneMaker(screen, adapter, context);
  // The maker is replaceable and the code below indexes up to SceneCount, so a wrong count must
  // stop here.
  KX_CHECK(scenes.size() == SceneCount, "the demo needs one scene per section");
  kestrix::startupStepDone("scenes constructed");

  timeline.load();
  attachTimelineHandlers();
  kestrix::startupStepDone("timeline");

  camera.transform(Matrix4::translation(0.0f, 0.0f, -8.0f), 0);
  camera.lookAt(camera.eye, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f});
  camera.updateProjection(screen->settings.width, screen->settings.height);

  PostStack::instance().init(adapter, *screen, camera);
  kestrix::startupStepDone("post stack");
  SpriteOverlay::instance().init(adapter, screen);
  kestrix::startupStepDone("sprite overlay");
  createTitleCards(adapter, screen);
  kestrix::startupStepDone("title cards");
  gBuffer.create(adapter, screen->settings.width, screen->settings.height);
  kestrix::startupStepDone("G-buffer");
  for (std::int32_t index = 0; index < SceneCount; ++index) {
    scenes[index]->init();
    kestrix::startupStepDone(kSceneInitSteps[index]);
  }
  // Checked after the scenes' init, so one message can list the missing files of all of them.
  stopOnShaderLoadFailures();

  // Started last, so the track does not run on while the set-up above is still loading.
  startMusic();
  kestrix::startupStepDone("music");
}

void Demo::startMusic() {
  if (!BASS_Init(-1, kMusicRate, 0, nullptr, nullptr) && BASS_ErrorGetCode() != BASS_ERROR_ALREADY)
    musicFailure("BASS_Init");
  const HSAMPLE sample = BASS_SampleLoad(FALSE, kMusicPath, 0, 0, 1, BASS_SAMPLE_MONO);
  if (!sample) musicFailure("BASS_SampleLoad");
  musicChannel = BASS_SampleGetChannel(sample, FALSE);
  if (!musicChannel) musicFailure("BASS_SampleGetChannel");
  if (!BASS_ChannelPlay(musicChannel, FALSE)) musicFailure("BASS_ChannelPlay");
  trackBytes = BASS_ChannelGetLength(musicChannel, BASS_POS_BYTE);
}

// While this runs, musicTime still holds the previous frame's value. The switch to the clock is
// one-way.
double Demo::nextMusicTime() {
  if (!clockCarriesMusic) {
    const QWORD position = BASS_ChannelGetPosition(musicChannel, BASS_POS_BYTE);
    const double seconds =
        position == kBassPositionError ? -1.0 : BASS_ChannelBytes2Seconds(musicChannel, position);
    if (seconds >= 0.0 && position < trackBytes) return seconds;
    // An unreadable position leaves musicTime at the last frame's value, while an ended track
    // moves it to the position just read.
    if (seconds < 0.0) {
      const int code = BASS_ErrorGetCode();
      logLine("Music position of <%s> cannot be read (error %d: %s): the clock carries the music time on from %.3f s",
              kMusicPath, code, bassErrorText(code), musicTime);
    } else {
      logLine("Music track <%s> ended at %.3f s, before the script: the clock carries the music time on", kMusicPath,
              seconds);
      musicTime = seconds;
    }
    clockCarriesMusic = true;
    // The offset makes the first clock value equal musicTime, so there is no jump: 200.0 s of
    // music at a clock total of 203.5 gives -3.5, and a total of 203.52 then returns 200.02.
    clockToMusic = musicTime - globalTimer.total;
  }
  return globalTimer.total + clockToMusic;
}

void Demo::attachTimelineHandlers() {
  timeline.onInstant = {this, onTimelineEvent};
  timeline.onBegin = {this, onTimelineEventBegin};
  timeline.onEnd = {this, onTimelineEventEnd};
  timeline.onProgress = {this, onTimelineEventProgress};
}

void Demo::update() {
  musicTime = nextMusicTime();
  // The timeline goes before the scene, since a section's begin can change currentScene and the
  // new scene then gets this frame's update.
  timeline.update(static_cast<float>(musicTime));
  scenes[currentScene]->update();
}

void Demo::render() {
  scenes[currentScene]->render(gBuffer);

  RenderTargetSet targets;
  targets.depth = screen->depthBuffer.get();
  targets.color[0] = screen->backBuffer.get();
  targets.width = screen->settings.width;
  targets.height = screen->settings.height;
  targets.clearDepth = 1.0f;
  context->bindTargets(targets);
  SpriteOverlay::instance().draw(context, static_cast<float>(musicTime));
  context->unbindTargets();
}

void Demo::shutdown() {
  releaseMeshes();
  releaseTextures();
  releaseShaderBlobs();
  for (std::unique_ptr<Scene>& scene : scenes) {
    // release runs while the scene is still alive; reset then deletes it and leaves a null slot,
    // so the vector keeps its size.
    scene->release();
    scene.reset();
  }
}

void Demo::onKey(const KeyEvent& event) {
  if (event.key == KeyEscape && event.pressed == 1) quitRequested = true;
}

void Demo::onTimelineEvent(void* context, TimelineEvent* event) {
  printTrace(*event);
  Demo& demo = demoOf(context);
  demo.scenes[demo.currentScene]->onEvent(*event);
}

void Demo::onTimelineEventBegin(void* context, TimelineEvent* event) {
  printTrace(*event);
  if (event->name == kDemoEnd) {
    quitRequested = true;
    return;
  }
  Demo& demo = demoOf(context);
  // Kept because the scene being left also hears the event: going from scene 0 to 2, scene 0 gets
  // the begin first, then scene 2. A name that matches no section leaves the index as it was.
  const std::int32_t previous = demo.currentScene;
  for (std::int32_t index = 0; index < SceneCount; ++index) {
    if (event->name == sceneSectionNames[index]) demo.currentScene = index;
  }
  // Reset before the calls below, so the entering scene's handler already sees the restarted
  // timer. A begin that keeps the same scene leaves the timer running.
  if (demo.currentScene != previous) sceneTimer.reset();
  // Deliberately both: a scene that stays current receives the begin twice.
  demo.scenes[previous]->onEventBegin(*event);
  demo.scenes[demo.currentScene]->onEventBegin(*event);
}

// Ends go to whichever scene is current at that moment, which need not be the one that got the
// begin.
void Demo::onTimelineEventEnd(void* context, TimelineEvent* event) {
  Demo& demo = demoOf(context);
  demo.scenes[demo.currentScene]->onEventEnd(*event);
}

void Demo::onTimelineEventProgress(void* context, TimelineEvent* event, float progress) {
  Demo& demo = demoOf(context);
  demo.scenes[demo.currentScene]->onEventProgress(*event, progress);
}
