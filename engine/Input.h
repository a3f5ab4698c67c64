#pragma once
// Keyboard and mouse input from DirectInput in buffered mode. Every buffered key change becomes
// a KeyEvent for the application's onKey; a frame's batch of mouse changes becomes one
// MouseEvent for its onMouse, with the cursor position in client pixels.

#include "engine/InputEvents.h"
#include "platform/DirectInput.h"

#include <cstdint>

class Screen;

constexpr DWORD kKeyboardBufferSize = 16;
constexpr DWORD kMouseBufferSize = 128;

// The DIK_ scan code of each KeyCode: a key's code is its 1-based position here.
extern const BYTE keyTable[68];

// The key of a scan code, or KeyNone.
KeyCode keyCodeOf(BYTE scanCode);

// Creates the DirectInput object and acquires the system keyboard and mouse on the screen's
// window (non-exclusive, foreground). A failed set-up call is a programming error.
void initInput(HINSTANCE instance, Screen* screen);

// Once per frame each, keyboard first. A device read that is not DI_OK (an error, or an
// overflowing buffer whose records are then dropped) re-acquires and delivers nothing.
void pollKeyboard();
void pollMouse();

// The cursor in the screen's client pixels, clamped to [0, width] x [0, height].
void updateCursorPosition();

// Releases the DirectInput object, then the keyboard, then the mouse. Also runs at exit.
void shutdownInput();

extern IDirectInput8W* directInput;
extern IDirectInputDevice8W* keyboardDevice;
extern IDirectInputDevice8W* mouseDevice;
extern Screen* inputScreen;
extern std::int32_t cursorX;
extern std::int32_t cursorY;
extern MouseButtons mouseHeldButtons;
extern MouseButtons mouseChangedButtons;
