/*
 * Parses script text into a list of events, then walks that list each frame and reports changes
 * through callbacks. The started and finished flags in each event carry the state between frames,
 * so a callback is not repeated. Nothing here clears those flags, so moving the time backwards
 * does not fire events again.
 */
#include "production/Timeline.h"

#include "engine/Timer.h"
#include "production/TimelineScript.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

namespace {

// Widened from float, the bound lies just under 0.0001, so a gap of a full 0.0001 counts as
// ranged.
constexpr double kInstantSpan = static_cast<double>(0.0001f);

void call(const TimelineCallback& callback, TimelineEvent& event) {
  if (callback.function) callback.function(callback.context, &event);
}

}  // namespace

void Timeline::load() {
  loadScript(timelineScript);
}

void Timeline::loadScript(std::string_view script) {
  std::istringstream in{std::string(script)};
  // The classic locale keeps the decimal point a dot whatever the global locale is.
  in.imbue(std::locale::classic());
  double start = 0.0;
  double end = 0.0;
  std::string name;
  while (in >> start >> end && std::getline(in >> std::ws, name)) {
    events.push_back({start, end, name, false, false, std::abs(start - end) < kInstantSpan});
  }
}

void Timeline::update(float t) {
  const auto step = static_cast<double>(static_cast<float>(globalTimer.delta));
  const auto now = static_cast<double>(t);
  for (TimelineEvent& event : events) {
    if (event.instant) {
      // The window reaches both ways: with a step of 0.02, an event at 5 can already fire at 4.99.
      if (std::abs(now - event.start) <= step && !event.finished) {
        call(onInstant, event);
        event.finished = true;
      }
      continue;
    }
    if (!(now > event.start && now < event.start + event.end)) continue;
    if (!event.started) {
      call(onBegin, event);
      event.started = true;
    }
    // For start 10 and end 14, time 12 gives 0.5. From 14 on the clamp holds 1, and the finished
    // flag keeps onEnd to one call while onProgress goes on.
    const double share = (now - event.start) / (event.end - event.start);
    const auto progress = static_cast<float>(std::clamp(share, 0.0, 1.0));
    if (onProgress.function) onProgress.function(onProgress.context, &event, progress);
    if (!event.finished && progress >= 1.0f) {
      call(onEnd, event);
      event.finished = true;
    }
  }
}

// The pointer refers into the events vector, so loading more events can invalidate it.
TimelineEvent* Timeline::find(std::string_view name) {
  const auto found =
      std::find_if(events.begin(), events.end(), [&](const TimelineEvent& e) { return e.name == name; });
  return found == events.end() ? nullptr : &*found;
}
