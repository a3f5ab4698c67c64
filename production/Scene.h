#pragma once
// The base of the demo's scenes: the device singletons they draw with, the four operations
// every scene has, and the input and timeline handlers, which do nothing unless a scene
// overrides them.

#include "engine/InputEvents.h"
#include "production/Timeline.h"

class Adapter;
class Context;
class GBuffer;
class Screen;

class Scene {
public:
  // None of the three is owned. Constructors load nothing; init does.
  Scene(Screen* screen, Adapter* adapter, Context* context) : screen(screen), adapter(adapter), context(context) {}
  virtual ~Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  virtual void init() = 0;
  // Every frame while current, after the timeline; scenes read the clocks themselves.
  virtual void update() = 0;
  // Leaves the finished picture in the screen's back buffer.
  virtual void render(const GBuffer& gBuffer) = 0;
  // Frees what init created; the destructor follows.
  virtual void release() = 0;

  virtual void onMouse(const MouseEvent& event);
  virtual void onKey(const KeyEvent& event);
  // An instant event.
  virtual void onEvent(const TimelineEvent& event);
  virtual void onEventBegin(const TimelineEvent& event);
  virtual void onEventProgress(const TimelineEvent& event, float progress);
  virtual void onEventEnd(const TimelineEvent& event);

  Screen* screen;
  Adapter* adapter;
  Context* context;
};
