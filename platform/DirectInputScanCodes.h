#pragma once
// Physical key positions: SDL scancodes to DirectInput scan codes.

#include "platform/WinTypes.h"

#include <SDL_scancode.h>

// The DIK_ code of the key, or 0 for a key DirectInput does not name.
BYTE dikFromSdlScancode(SDL_Scancode scancode);
