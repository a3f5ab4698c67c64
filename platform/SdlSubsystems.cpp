/*
 * Starts SDL subsystems after a one-time static initialiser has set the signal hint, which SDL
 * reads during initialisation.
 */
#include "platform/SdlSubsystems.h"

#include "platform/StopSignals.h"

int initSdlSubsystems(Uint32 subsystems) {
  static const bool handlersInPlace = [] {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    installStopHandlers();
    return true;
  }();
  static_cast<void>(handlersInPlace);
  return SDL_InitSubSystem(subsystems);
}
