#include "platform/StopSignals.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <initializer_list>

namespace {

// Set and read from the handlers, on whichever thread a signal lands.
std::atomic<int> stopSignal{0};  // the first since the last answer
std::atomic<bool> stopTaken{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

extern "C" void noteStop(int signal) {
  int none = 0;
  if (!stopSignal.compare_exchange_strong(none, signal)) _exit(kSignalExitBase + signal);
}

const char* signalName(int signal) { return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal"; }

}  // namespace

void installStopHandlers() {
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction stop {};
    stop.sa_handler = noteStop;
    stop.sa_flags = SA_RESTART;
    sigemptyset(&stop.sa_mask);
    sigaction(signal, &stop, nullptr);
  }
}

int takeStopSignal() {
  const int signal = stopSignal.load();
  return signal != 0 && !stopTaken.exchange(true) ? signal : 0;
}

void endStartupIfStopped() {
  const int signal = stopSignal.load();
  if (signal == 0 || stopTaken.load()) return;
  std::fprintf(stderr, "%s during the start-up: the program ends with status %d\n", signalName(signal),
               kSignalExitBase + signal);
  // Without the destructors of process-wide objects, which expect a finished run (other threads
  // of the audio and the driver are still at work); every line written so far goes out whole.
  std::fflush(nullptr);
  _exit(kSignalExitBase + signal);
}

void stopSignalAnswered() {
  stopTaken = false;
  stopSignal = 0;
}
