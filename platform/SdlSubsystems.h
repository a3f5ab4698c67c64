#pragma once
// SDL start-up for the layer, with the program's own handling of the stop signals in place of
// SDL's: SIGINT and SIGTERM are noted, and the message pump turns the first one into the quit
// message with the conventional exit status, 128 + the signal number.

#include <SDL.h>

constexpr int kSignalExitBase = 128;

// SDL_InitSubSystem; the first call also puts the stop handlers in place of the default
// actions (a handler someone else installed stays).
int initSdlSubsystems(Uint32 subsystems);

// The stop signal that arrived since the last call, or 0.
int takeStopSignal();
