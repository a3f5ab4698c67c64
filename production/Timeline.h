#pragma once
// Turns the music time into events: instant events when they are due, and the begin, per-frame
// progress and end of ranged events.

#include <string>
#include <string_view>
#include <vector>

struct TimelineEvent {
  double start;
  double end;  // absolute end time of a ranged event
  std::string name;
  bool started;
  bool finished;
  bool instant;  // start and end less than 0.0001 apart
};

struct TimelineCallback {
  void* context = nullptr;
  void (*function)(void* context, TimelineEvent* event) = nullptr;
};

struct TimelineProgressCallback {
  void* context = nullptr;
  void (*function)(void* context, TimelineEvent* event, float progress) = nullptr;
};

class Timeline {
public:
  // Appends the events of the embedded script, in script order.
  void load();
  // Appends one event per line of a script; reading ends at the first line that cannot be read.
  void loadScript(std::string_view script);

  // Once per frame with the music time. A ranged event is active while start < t < start + end
  // (the sum, as the script's users expect): begun on its first active frame, given its progress
  // (clamped to [0, 1]) every active frame and ended on the first frame the progress reaches 1.
  // An instant event fires once, on the first frame within one frame step (globalTimer's delta)
  // of its time. Events are visited in list order.
  void update(float t);

  // The first event of that exact name, or null.
  TimelineEvent* find(std::string_view name);

  TimelineCallback onInstant;
  TimelineCallback onBegin;
  TimelineCallback onEnd;
  TimelineProgressCallback onProgress;
  std::vector<TimelineEvent> events;
};
