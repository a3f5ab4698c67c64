#pragma once
// SDL start-up for the layer, with the program's own handling of the stop signals in place of
// SDL's (StopSignals).

#include <SDL.h>

// SDL_InitSubSystem; the first call also puts the stop handlers in place of the default
// actions (a handler someone else installed stays).
int initSdlSubsystems(Uint32 subsystems);
