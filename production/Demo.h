#pragma once
// The demo application: plays the music track, feeds its position to the timeline, switches
// scenes on the section events, passes the other events to the current scene, draws the scene
// and then the title cards over it, and quits on "DEMO END" or Escape.

#include "engine/App.h"
#include "engine/Camera.h"
#include "platform/Bass.h"
#include "production/SceneIndex.h"
#include "production/Timeline.h"
#include "toolkit/GBuffer.h"

#include "production/Scene.h"

#include <cstdint>
#include <memory>
#include <vector>

class Adapter;
class Context;
class Screen;

using SceneMaker = std::vector<std::unique_ptr<Scene>> (*)(Screen* screen, Adapter* adapter, Context* context);

// The five scenes of the production by SceneIndex, constructed (nothing loaded).
std::vector<std::unique_ptr<Scene>> makeProductionScenes(Screen* screen, Adapter* adapter, Context* context);

class Demo : public kestrix::App {
public:
  // The main camera at identity with a 45-degree perspective; nothing else is set up.
  Demo();
  // The scenes were deleted by shutdown.
  ~Demo() override;
  Demo(const Demo&) = delete;
  Demo& operator=(const Demo&) = delete;

  // Scenes, timeline, camera, post stack, overlay and title cards, G-buffer, the scenes' own
  // set-up, then the music. Stops the program before the first frame when a shader stage file
  // is missing or the track cannot be played.
  void init() override;
  // Music time, timeline, then the current scene.
  void update() override;
  // The current scene, then the overlay over its picture at the music time.
  void render() override;
  // The resource caches, then each scene's release and deletion.
  void shutdown() override;
  // Escape pressed quits; nothing reaches the scenes.
  void onKey(const KeyEvent& event) override;

  // The timeline handlers; context is the Demo.
  static void onTimelineEvent(void* context, TimelineEvent* event);
  static void onTimelineEventBegin(void* context, TimelineEvent* event);
  static void onTimelineEventEnd(void* context, TimelineEvent* event);
  static void onTimelineEventProgress(void* context, TimelineEvent* event, float progress);

  // Puts the title cards, the closing card and the greetings in the sprite overlay, timed from
  // the loaded timeline.
  void createTitleCards(Adapter* adapter, Screen* screen);

  // The four handlers, each with this Demo as context.
  void attachTimelineHandlers();

  SceneMaker sceneMaker = makeProductionScenes;  // called by init
  std::vector<std::unique_ptr<Scene>> scenes;  // by SceneIndex; emptied slots after shutdown
  std::int32_t currentScene = SceneCosmicGate;
  HCHANNEL musicChannel = 0;
  double musicTime = 0.0;
  Camera camera;
  GBuffer gBuffer;
  Timeline timeline;
  Context* context = nullptr;
  Adapter* adapter = nullptr;
  Screen* screen = nullptr;

private:
  void startMusic();
  // The channel's position in seconds while the track plays. From the first frame whose
  // position cannot be read, or that finds the track ended, the frame clock carries the music
  // time on from there (one log line), so the script still runs to its end.
  double nextMusicTime();

  QWORD trackBytes = 0;
  bool clockCarriesMusic = false;
  double clockToMusic = 0.0;  // music time minus the frame clock's total, once it carries
};
