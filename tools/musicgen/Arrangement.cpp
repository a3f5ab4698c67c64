/*
 * Composes a whole track from cue times and chords and returns it as one Signal. compose first
 * places the hits that belong to cues and records accents, then lays grooves, bass, pads and
 * melodies around them. Drum sounds are added to their bus at once, while risers, toms and pitched
 * voices are queued and rendered together at the end of compose. mix then combines the buses, the
 * two effect sends and the recorded kick and accent times, so it has to run after compose.
 */
#include "tools/musicgen/Arrangement.h"

#include "tools/musicgen/Cues.h"
#include "tools/musicgen/Harmony.h"
#include "tools/musicgen/Instruments.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <span>
#include <thread>
#include <tuple>

namespace musicgen {

namespace {

enum class Drum { Snare, Clap, Hat, Cymbal, Boom };
enum class Groove { Sparse, TwoStep, Rolling, Halftime };
enum class BassStyle { Drone, Driving };

// A linear ramp over x from 0 to 1: {0.8, 0.2} gives 0.5 at x = 0.5. x is not clamped.
struct Level {
  float from;
  float to;
  float at(double x) const { return from + static_cast<float>(x) * (to - from); }
};

class Arrangement {
public:
  Arrangement() {
    // The buses share one length, which mix relies on when it indexes them with one counter.
    const auto samples = static_cast<std::size_t>(secondsToSample(kTrackSeconds));
    for (Signal* bus : {&drums_, &bass_, &pads_, &leads_, &reverbSend_, &echoSend_}) bus->assign(samples, 0.0f);
  }

  void compose();
  Signal mix();

private:
  // Hits that mark a script moment. Grid drums close to one are left out so that the
  // moment is one clean onset.
  void accent(double at) { accents_.push_back(at); }
  // Sees only accents recorded so far, so the hits that call accent must be placed before the
  // patterns that ask.
  bool nearAccent(double at) const {
    return std::any_of(accents_.begin(), accents_.end(), [at](double a) { return std::fabs(a - at) < 0.09; });
  }

  // One counter serves drum variants, risers and pads, so adding or removing a single hit changes
  // the seeds of what is composed after it.
  std::uint32_t nextSeed() { return ++seed_; }

  // Drum sounds are rendered once per kind, length and one of four variants, then reused.
  const Signal& drum(Drum kind, double decay = 0.0) {
    // The counter advances even when the sound is already cached; seed 1 picks variant 2 and seed
    // 4 picks variant 1.
    const std::uint32_t variant = nextSeed() % 4 + 1;
    // try_emplace leaves an empty Signal to be filled once. References to map entries stay valid
    // while further sounds are added.
    auto [entry, added] = drumCache_.try_emplace({kind, decay, variant});
    if (added) {
      switch (kind) {
        case Drum::Snare: entry->second = snare(variant); break;
        case Drum::Clap: entry->second = clap(variant); break;
        case Drum::Hat: entry->second = hat(decay, variant); break;
        case Drum::Cymbal: entry->second = cymbal(decay, variant); break;
        case Drum::Boom: entry->second = boom(variant); break;
      }
    }
    return entry->second;
  }
  const Signal& kickSound(const KickShape& shape) {
    auto [entry, added] = kickCache_.try_emplace({shape.lowHz, shape.sweepHz, shape.decay});
    if (added) entry->second = kick(shape);
    return entry->second;
  }

  void put(Signal& bus, double at, const Signal& sound, float gain, float reverb = 0.0f, float echo = 0.0f) {
    const std::int64_t start = secondsToSample(at);
    mixInto(bus, start, sound, gain);
    if (reverb > 0.0f) mixInto(reverbSend_, start, sound, gain * reverb);
    if (echo > 0.0f) mixInto(echoSend_, start, sound, gain * echo);
  }

  // A voice rendered later, in parallel with the others, and placed like `put`.
  void later(Signal& bus, double at, std::function<Signal()> render, float gain, float reverb = 0.0f,
             float echo = 0.0f) {
    // render runs after the caller has returned, possibly on another thread, so it must own what
    // it captures; the callers capture by value.
    parts_.push_back({&bus, at, gain, reverb, echo, std::move(render)});
  }
  void renderParts();

  void kickAt(double at, float gain, const KickShape& shape = {}) {
    put(drums_, at, kickSound(shape), gain);
    // sidechain reads these times; a kick placed through put alone would not duck bass and pads.
    kicks_.push_back(at);
  }
  void crash(double at, float gain, double decay = 1.2) { put(drums_, at, drum(Drum::Cymbal, decay), gain, 0.25f); }
  void impact(double at, float scale) {
    kickAt(at, scale, {38.0, 140.0, 0.35});
    put(drums_, at, drum(Drum::Cymbal, 1.5), 0.32f * scale, 0.3f);
    put(drums_, at, drum(Drum::Boom), 0.45f * scale, 0.35f);
  }
  void cameraCut(double at) {
    kickAt(at, 0.9f);
    crash(at, 0.26f);
  }

  void drums(double from, double to, Groove groove, Level level);
  void roll(double from, double to, float gain);
  void riserInto(double end, double seconds, float gain) {
    const std::uint32_t seed = nextSeed();
    later(drums_, end - seconds, [=] { return riser(seconds, seed); }, gain, 0.3f);
  }
  void bassline(double from, double to, BassStyle style, float gain, double drive);
  void padsOver(double from, double to, float gain, double cutoffHz, double attack);

  void arpeggio(double from, double to, std::span<const int> pattern, float gain);
  void sectionHits();
  void effectHits();
  void notes();
  void melodies();
  void outro();

  struct Part {
    Signal* bus;
    double at;
    float gain;
    float reverb;
    float echo;
    std::function<Signal()> render;
  };

  Signal drums_, bass_, pads_, leads_, reverbSend_, echoSend_;
  std::vector<Part> parts_;
  std::vector<double> kicks_;
  std::vector<double> accents_;
  std::uint32_t seed_ = 0;
  std::map<std::tuple<Drum, double, std::uint32_t>, Signal> drumCache_;
  std::map<std::tuple<double, double, double>, Signal> kickCache_;
};

// Lists the hits of one bar at a time, in beats from the bar line, then places those that pass the
// window and accent checks. bar counts from 0 in each call, so odd and fourth bars are relative to
// the section's start.
void Arrangement::drums(double from, double to, Groove groove, Level level) {
  enum class Voice { Kick, Snare, ClosedHat, OpenHat, Ride };
  struct Hit {
    double beat;
    Voice voice;
    float gain;
  };
  using enum Voice;
  const double span = to - from;
  int bar = 0;
  for (double line = nextBarLine(beatAt(from)); beatTime(line) < to; line += 4.0, ++bar) {
    std::vector<Hit> hits;
    const bool odd = bar % 2 == 1;
    if (groove == Groove::Sparse) {
      hits = {{0.0, Kick, 0.8f}, {0.5, ClosedHat, 0.16f}, {1.5, ClosedHat, 0.18f}, {2.5, ClosedHat, 0.16f},
              {3.5, ClosedHat, 0.2f}};
    } else if (groove == Groove::Halftime) {
      // The snare falls on beat 2.0, and the second kick alternates between 1.5 and 2.75 from bar
      // to bar.
      hits = {{0.0, Kick, 1.0f}, {2.0, Snare, 0.9f}, {odd ? 2.75 : 1.5, Kick, 0.65f}, {3.5, Snare, 0.14f}};
      // Swung eighths.
      for (double h = 0.0; h < 4.0; h += 0.5) hits.push_back({h + (std::fmod(h, 1.0) > 0.0 ? 0.06 : 0.0), ClosedHat, 0.17f});
    } else {
      hits = {{0.0, Kick, 1.0f}, {2.5, Kick, 0.9f}, {1.0, Snare, 0.85f}, {3.0, Snare, 0.85f}, {1.75, Snare, 0.16f}};
      if (bar % 4 == 3) hits.push_back({3.25, Kick, 0.6f});
      if (!odd) hits.push_back({3.75, Snare, 0.12f});
      for (double h = 0.0; h < 4.0; h += 0.5) {
        const bool offbeat = std::fmod(h, 1.0) > 0.0;
        hits.push_back({h, odd && h == 3.5 ? OpenHat : ClosedHat, offbeat ? 0.24f : 0.14f});
      }
      if (groove == Groove::Rolling) {
        for (double h = 0.25; h < 4.0; h += 0.5) hits.push_back({h, ClosedHat, 0.09f});
        for (double h = 0.0; h < 4.0; h += 1.0) hits.push_back({h, Ride, 0.06f});
      }
    }
    for (const Hit& hit : hits) {
      const double at = beatTime(line + hit.beat);
      // The window includes from and excludes to, so neighbouring sections don't both play the hit
      // on their shared boundary. Kicks near an accent are dropped too, since the accent brings
      // its own.
      if (at < from || at >= to || nearAccent(at)) continue;
      const float gain = hit.gain * level.at((at - from) / span);
      switch (hit.voice) {
        case Kick: kickAt(at, gain); break;
        case Snare: put(drums_, at, drum(Drum::Snare), 0.8f * gain, 0.15f); break;
        case ClosedHat: put(drums_, at, drum(Drum::Hat, 0.028), gain); break;
        case OpenHat: put(drums_, at, drum(Drum::Hat, 0.13), gain); break;
        case Ride: put(drums_, at, drum(Drum::Cymbal, 0.45), gain); break;
      }
    }
  }
}

// Snares that grow louder and closer together. Spacing goes from half a beat to a quarter at the
// midpoint and an eighth from 80 percent on; at x = 0.5 the gain factor is 0.2 + 0.8 * 0.25 = 0.4.
// Accents are not checked.
void Arrangement::roll(double from, double to, float gain) {
  const double span = to - from;
  double at = from;
  while (at < to) {
    const double x = (at - from) / span;
    put(drums_, at, drum(Drum::Snare), gain * static_cast<float>(0.2 + 0.8 * x * x), 0.1f);
    at += kBeatSeconds * (x < 0.5 ? 0.5 : x < 0.8 ? 0.25 : 0.125);
  }
}

void Arrangement::bassline(double from, double to, BassStyle style, float gain, double drive) {
  struct Note {
    double beat;
    double length;
    int lift;
  };
  // Looks one bar back, so that a note begun before from can be cut to start there instead of
  // leaving a hole.
  for (double line = nextBarLine(beatAt(from) - 4.0); beatTime(line) < to; line += 4.0) {
    // The small offset keeps rounding at a bar line from selecting the chord before it.
    const Chord& chord = chordAt(line + 0.01);
    std::vector<Note> notes;
    if (style == BassStyle::Drone) {
      notes = {{0.0, 4.0, 0}};
    } else {
      // The notes end at 1.9 and 3.7, ahead of the next start at 2.5 or 3.75, so they don't
      // overlap.
      notes = {{0.0, 1.9, 0}, {2.5, 1.2, 0}};
      // When the next bar changes chord, a short pickup an octave higher leads into it.
      if (chordAt(line + 4.01) != chord) notes.push_back({3.75, 0.22, 12});
    }
    for (const Note& note : notes) {
      double at = beatTime(line + note.beat);
      double end = beatTime(line + note.beat + note.length);
      at = std::max(at, from);
      end = std::min(end, to);
      // Also drops notes that lie wholly outside the section, whose clipped length is zero or
      // negative.
      if (end - at < 0.03) continue;
      const double hold = style == BassStyle::Drone ? end - at : end - at - 0.02;
      const int pitch = chord.bass + note.lift;
      later(bass_, at, [=] { return bassNote(pitch, hold, drive); }, gain);
    }
  }
}

// Queues one pad for each stretch of unchanged chord, extending it beat by beat until the chord
// differs or the section ends. Changes are thus found on whole beats.
void Arrangement::padsOver(double from, double to, float gain, double cutoffHz, double attack) {
  double start = from;
  while (start < to - 0.05) {
    const Chord& chord = chordAt(beatAt(start) + 0.01);
    // The next whole beat after start; the 1e-6 makes a start rounded to 7.9999999 count as beat
    // 8, so the search begins at 9.
    double beat = std::floor(beatAt(start) + 1e-6) + 1.0;
    while (beatTime(beat) < to && chordAt(beat + 0.01) == chord) beat += 1.0;
    const double end = std::min(to, beatTime(beat));
    const std::uint32_t seed = nextSeed();
    later(pads_, start, [=] { return padChord(chord.voicing, end - start, attack, 0.9, cutoffHz, seed); }, gain,
          0.55f);
    start = end;
    attack = std::min(attack, 0.25);
  }
}

void Arrangement::sectionHits() {
  using namespace cues;
  kickAt(kHelmTunel, 0.8f, {40.0, 100.0, 0.4});
  crash(kHelmTunel, 0.3f, 2.0);
  accent(kHelmTunel);
  for (double at : {kPrequel, kTransitionOut, kCrystals, kSwarm, kBloby, kKalejdoskop, kGostek, kAscension}) {
    impact(at, 1.0f);
    accent(at);
  }
  for (double at : {kTransitionEcho, kTransitionIn, kTransitionInMoar, kScene1B, kSceneFadeOut, kDistortions2}) {
    crash(at, 0.3f);
  }
  put(drums_, kFadeOut2, drum(Drum::Boom), 0.5f, 0.4f);
  put(drums_, kSeeYou, drum(Drum::Boom), 0.35f, 0.5f);
}

void Arrangement::effectHits() {
  using namespace cues;
  // Counts the hits of the count-in, raising the tom by a factor of 1.13 each: 70, 79.1, then
  // about 89.4 Hz.
  int echoHit = 0;
  for (double at : fx()) {
    accent(at);
    if (at > kTransitionEcho && at < kCrystals) {
      // The echoing count-in: rising toms over a light kick and clap.
      kickAt(at, 0.7f, {55.0, 90.0, 0.2});
      const double hz = 70.0 * std::pow(1.13, echoHit++);
      later(drums_, at, [=] { return tom(hz); }, 0.55f, 0.35f);
      put(drums_, at, drum(Drum::Clap), 0.35f, 0.3f);
    } else if (at > kBloby && at < kKalejdoskop) {
      kickAt(at, 0.8f);
      put(drums_, at, drum(Drum::Clap), 0.5f, 0.25f);
      const Chord chord = chordAt(beatAt(at) + 0.01);
      later(leads_, at, [=] { return stab(chord.voicing); }, 0.3f, 0.3f, 0.3f);
    } else {
      impact(at, at == kLastFx ? 1.3f : 0.95f);
    }
  }
  for (double at : impulses()) {
    accent(at);
    riserInto(at, 2.0 * kBeatSeconds * 2.0, 0.22f);
    impact(at, 1.15f);
  }
  for (double at : cameraCuts()) {
    accent(at);
    cameraCut(at);
  }
  for (double at : flashes()) {
    accent(at);
    impact(at, 1.0f);
    put(drums_, at, drum(Drum::Clap), 0.5f, 0.4f);
    const Chord chord = chordAt(beatAt(at) + 0.01);
    later(leads_, at, [=] { return stab(chord.voicing); }, 0.35f, 0.4f, 0.3f);
  }
}

void Arrangement::notes() {
  // Dotted arpeggios over the chord an octave above the pads.
  constexpr int kPattern[6] = {0, 2, 1, 3, 2, 1};
  // Runs on across chord changes, so the pattern isn't restarted. For a voicing of {45, 57, 64,
  // 71} the six notes are 57, 76, 69, 83, 76 and 69.
  int index = 0;
  for (double at : cues::notes()) {
    const Chord& chord = chordAt(beatAt(at) + 0.01);
    const int note = chord.voicing[static_cast<std::size_t>(kPattern[index++ % 6])] + 12;
    later(leads_, at, [=] { return pluck(note); }, 0.26f, 0.2f, 0.4f);
  }
}

// Eighth-note plucks walking the chord an octave above the pads.
void Arrangement::arpeggio(double from, double to, std::span<const int> pattern, float gain) {
  std::size_t step = 0;
  // Rounds up to the next half beat, 10.2 becoming 10.5. step also advances over hits skipped near
  // an accent, so the pattern keeps its place on the grid; pattern must not be empty.
  for (double beat = std::ceil(beatAt(from) * 2.0) / 2.0; beatTime(beat) < to; beat += 0.5, ++step) {
    const double at = beatTime(beat);
    if (nearAccent(at)) continue;
    const int note = chordAt(beat + 0.01).voicing[static_cast<std::size_t>(pattern[step % pattern.size()])] + 12;
    later(leads_, at, [=] { return pluck(note); }, gain, 0.2f, 0.25f);
  }
}

void Arrangement::melodies() {
  constexpr int kLine[] = {69, 72, 76, 74, 71, 72, 69, 72, 76, 74, 67, 76, 79, 81};
  const auto times = cues::melodies();
  static_assert(std::size(kLine) == 14);
  for (std::size_t i = 0; i < times.size() && i < std::size(kLine); ++i) {
    const double next = i + 1 < times.size() ? times[i + 1] : times[i] + 4.0 * kBeatSeconds;
    // Ends 30 ms before the next note, but lasts at least 0.2 s, so very close notes overlap, and
    // at most 3.6 beats, so long gaps keep a rest.
    const double length = std::clamp(next - times[i] - 0.03, 0.2, 3.6 * kBeatSeconds);
    const int note = kLine[i];
    later(leads_, times[i], [=] { return leadNote(note, length); }, 0.3f, 0.35f, 0.3f);
  }
}

void Arrangement::outro() {
  // The climb after the last section: a rising line, then one long A over the last chord.
  constexpr int kClimb[] = {69, 72, 76, 79, 81, 84};
  double line = nextBarLine(beatAt(cues::kAscension));
  for (int note : kClimb) {
    const double at = beatTime(line);
    // Each climb note owns 8 beats; one whose slot would run past kLastFx is dropped along with
    // the rest, leaving room for the final A.
    if (at + 8.0 * kBeatSeconds > cues::kLastFx) break;
    later(leads_, at, [=] { return leadNote(note, 7.5 * kBeatSeconds); }, 0.2f, 0.45f, 0.35f);
    line += 8.0;
  }
  later(leads_, cues::kLastFx, [] { return leadNote(81, 4.5); }, 0.22f, 0.6f, 0.4f);
  const std::uint32_t seed = nextSeed();
  later(pads_, cues::kLastFx, [=] { return padChord(std::array{45, 57, 64, 71}, 6.0, 0.05, 3.5, 1500.0, seed); },
        0.55f, 0.7f);
}

void Arrangement::compose() {
  using namespace cues;
  // These two record the accents that drums and arpeggio consult, so they must come before any
  // pattern.
  sectionHits();
  effectHits();

  // Intro and the first part.
  padsOver(0.3, kPrequel, 0.35f, 800.0, 3.0);
  bassline(kHelmTunel, kPrequel, BassStyle::Drone, 0.45f, 1.0);
  drums(beatTime(24.0), kPrequel, Groove::Sparse, {0.4f, 0.8f});
  riserInto(kPrequel, 0.7, 0.2f);
  drums(kPrequel, kTransitionOut, Groove::TwoStep, {0.85f, 0.95f});
  bassline(kPrequel, kTransitionOut, BassStyle::Driving, 0.5f, 1.3);
  padsOver(kPrequel, kTransitionOut, 0.32f, 1600.0, 0.25);
  riserInto(kTransitionOut, 1.4, 0.2f);

  // The break and the echoing count-in.
  padsOver(kTransitionOut, kCrystals, 0.45f, 1100.0, 1.0);
  bassline(kTransitionOut, kTransitionEcho, BassStyle::Drone, 0.4f, 1.0);
  roll(kCrystals - 4.0 * kBeatSeconds, kCrystals, 0.45f);
  riserInto(kCrystals, 2.4, 0.25f);

  // The drop under the dotted arpeggio.
  drums(kCrystals, kTransitionIn, Groove::TwoStep, {0.95f, 1.0f});
  bassline(kCrystals, kTransitionIn, BassStyle::Driving, 0.55f, 1.5);
  padsOver(kCrystals, kSwarm, 0.28f, 2000.0, 0.25);
  drums(kTransitionIn, kSwarm, Groove::Sparse, {0.6f, 0.9f});
  bassline(kTransitionIn, kSwarm, BassStyle::Drone, 0.4f, 1.2);
  roll(kTransitionInMoar - 2.0 * kBeatSeconds, kSwarm, 0.55f);
  riserInto(kSwarm, kSwarm - kTransitionIn, 0.2f);
  notes();

  // The swarm: rolling drums under the lead.
  drums(kSwarm, kBloby, Groove::Rolling, {0.95f, 1.0f});
  bassline(kSwarm, kBloby, BassStyle::Driving, 0.55f, 1.5);
  padsOver(kSwarm, kBloby, 0.28f, 1900.0, 0.25);
  melodies();

  // The blobs: half time, then the straight beat again.
  drums(kBloby, kScene1B, Groove::Halftime, {0.9f, 0.95f});
  drums(kScene1B, kKalejdoskop, Groove::TwoStep, {0.9f, 1.0f});
  bassline(kBloby, kKalejdoskop, BassStyle::Driving, 0.55f, 2.0);
  padsOver(kBloby, kKalejdoskop, 0.3f, 1500.0, 0.25);

  // The kaleidoscope, its lamp flashes and the short break before the last part.
  const double breakStart = cues::flashes()[1];
  drums(kKalejdoskop, breakStart, Groove::Rolling, {0.95f, 1.0f});
  bassline(kKalejdoskop, breakStart, BassStyle::Driving, 0.55f, 1.6);
  padsOver(kKalejdoskop, kGostek, 0.3f, 1800.0, 0.25);
  constexpr int kRising[] = {0, 1, 2, 3};
  arpeggio(cues::cameraCuts()[0], cues::flashes()[0], kRising, 0.1f);
  riserInto(kGostek, kGostek - breakStart, 0.2f);

  // The last part and its fade.
  drums(kGostek, kSceneFadeOut, Groove::Rolling, {1.0f, 1.0f});
  bassline(kGostek, kSceneFadeOut, BassStyle::Driving, 0.58f, 1.6);
  padsOver(kGostek, kFadeOut2, 0.3f, 2000.0, 0.25);
  constexpr int kRolling[] = {0, 2, 1, 3, 2, 1, 3, 2};
  arpeggio(cues::cameraCuts()[6], kSceneFadeOut, kRolling, 0.12f);
  drums(kSceneFadeOut, kFadeOut2, Groove::TwoStep, {0.8f, 0.2f});
  bassline(kSceneFadeOut, kFadeOut2, BassStyle::Driving, 0.45f, 1.3);
  padsOver(kFadeOut2, kAscension, 0.45f, 900.0, 0.6);
  bassline(kFadeOut2, kFastTransition, BassStyle::Drone, 0.35f, 1.0);
  roll(kFastTransition, kAscension, 0.6f);
  riserInto(kAscension, kAscension - kFadeOut2 - 0.9, 0.22f);

  // The climb, distorted, and the goodbye.
  drums(kAscension, kLastFx, Groove::Halftime, {0.85f, 0.95f});
  bassline(kAscension, kLastFx, BassStyle::Driving, 0.5f, 3.0);
  padsOver(kAscension, kLastFx, 0.34f, 2600.0, 0.25);
  outro();
  // Has to be last: parts queued after it would not reach the buses.
  renderParts();
}

// Renders the queued parts on several threads, then adds them to the buses on this one. Threads
// draw indices from the atomic counter, so each part is taken once and written to its own slot in
// rendered, which needs no lock.
void Arrangement::renderParts() {
  std::vector<Signal> rendered(parts_.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < parts_.size(); i = next++) rendered[i] = parts_[i].render();
  };
  std::vector<std::thread> workers;
  // hardware_concurrency may return 0, which the clamp turns into 1. The calling thread works too,
  // so 8 gives 7 extra threads.
  for (unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 16u); n > 1; --n) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
  // Placed in composing order, so the sum is the same whatever the threads did.
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const Part& part = parts_[i];
    put(*part.bus, part.at, rendered[i], part.gain, part.reverb, part.echo);
  }
  parts_.clear();
}

// A short breath before every accent: the mix sinks over 40 ms and the hit lands on the
// way back, so that it stands out.
Signal preHitGaps(const std::vector<double>& accents, std::size_t samples) {
  Signal gain(samples, 1.0f);
  const std::int64_t length = secondsToSample(0.04);
  for (double at : accents) {
    const std::int64_t hit = secondsToSample(at);
    for (std::int64_t n = std::max<std::int64_t>(0, hit - length); n < hit && n < static_cast<std::int64_t>(samples); ++n) {
      // Falls from 1 towards 0 at the hit, so the gain goes from 1.0 through 0.625 halfway to
      // about 0.25, and is back at 1.0 on the hit sample.
      const auto depth = static_cast<float>(hit - n) / static_cast<float>(length);
      // Taking the minimum keeps overlapping gaps from multiplying into near silence.
      gain[static_cast<std::size_t>(n)] = std::min(gain[static_cast<std::size_t>(n)], 0.25f + 0.75f * depth);
    }
  }
  return gain;
}

// How far pads and bass dip after every kick (0 none, 1 the full dip), so that they make
// room for it.
Signal sidechain(const std::vector<double>& kicks, std::size_t samples) {
  Signal dip(samples, 0.0f);
  constexpr double kRecovery = 0.09;
  // After six recovery times, 0.54 s, the dip is down to about 0.0025 and can be cut off.
  const auto length = static_cast<std::size_t>(secondsToSample(kRecovery * 6.0));
  for (double at : kicks) {
    const std::int64_t start = secondsToSample(at);
    for (std::size_t i = 0; i < length; ++i) {
      const std::int64_t n = start + static_cast<std::int64_t>(i);
      if (n < 0 || n >= static_cast<std::int64_t>(samples)) continue;
      const double t = static_cast<double>(i) / kSampleRate;
      // The dip ramps in over 4 ms, as a sudden gain step would click.
      const double attack = std::fmin(1.0, t / 0.004);
      const auto value = static_cast<float>(attack * std::exp(-t / kRecovery));
      dip[static_cast<std::size_t>(n)] = std::max(dip[static_cast<std::size_t>(n)], value);
    }
  }
  return dip;
}

Signal Arrangement::mix() {
  const std::size_t samples = drums_.size();
  // Both tasks read one send bus each while this thread reads the kick and accent times; nothing
  // writes to them meanwhile, so no locks are needed.
  auto roomTask = std::async(std::launch::async, [this] { return reverb(reverbSend_, 0.85, 0.3); });
  auto delayTask = std::async(std::launch::async, [this] { return echo(echoSend_, 0.75 * kBeatSeconds, 0.38, 3500.0); });
  const Signal dip = sidechain(kicks_, samples);
  const Signal gaps = preHitGaps(accents_, samples);
  const Signal room = roomTask.get();
  const Signal delays = delayTask.get();
  Signal out(samples);
  float peak = 0.0f;
  for (std::size_t i = 0; i < samples; ++i) {
    // Only bass and pads duck: a full dip leaves 0.3 of the bass and 0.55 of the pads.
    const float sum = 0.45f * drums_[i] + 0.55f * (1.0f - 0.7f * dip[i]) * bass_[i] +
                      1.4f * (1.0f - 0.45f * dip[i]) * pads_[i] + 1.1f * leads_[i] + 0.5f * room[i] + 0.8f * delays[i];
    // The gap scales the wet signals as well, so tails sink with the rest. tanh bounds the sum to
    // between -1 and 1 with a soft bend.
    out[i] = std::tanh(gaps[i] * sum);
    peak = std::max(peak, std::fabs(out[i]));
  }
  // Brings the loudest sample to 0.89; a peak of 0.95 gives a scale of about 0.937. A silent track
  // keeps a scale of 1, which avoids dividing by zero.
  const float scale = peak > 0.0f ? 0.89f / peak : 1.0f;
  for (float& s : out) s *= scale;
  return out;
}

}  // namespace

Signal renderTrack() {
  Arrangement arrangement;
  arrangement.compose();
  return arrangement.mix();
}

}  // namespace musicgen
