#include "platform/SdlSubsystems.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t pendingStop = 0;

extern "C" void noteStop(int signal) { pendingStop = signal; }

void installStopHandlers() {
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction stop {};
    stop.sa_handler = noteStop;
    sigemptyset(&stop.sa_mask);
    sigaction(signal, &stop, nullptr);
  }
}

}  // namespace

int initSdlSubsystems(Uint32 subsystems) {
  static const bool handlersInPlace = [] {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    installStopHandlers();
    return true;
  }();
  static_cast<void>(handlersInPlace);
  return SDL_InitSubSystem(subsystems);
}

int takeStopSignal() {
  const int signal = pendingStop;
  pendingStop = 0;
  return signal;
}
