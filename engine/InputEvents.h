#pragma once
// The records that keyboard and mouse input hands to the application.

#include <cstdint>

// The engine's key numbers: a key's code is its 1-based position in the input key table; keys
// outside the table (right-hand modifiers, keypad, punctuation) arrive as KeyNone.
enum KeyCode : std::uint32_t {
  KeyNone = 0,
  KeyBackspace = 1,
  KeyTab = 2,
  KeyEnter = 3,
  KeyEscape = 4,
  KeySpace = 5,
  KeyPageUp = 6,
  KeyPageDown = 7,
  KeyEnd = 8,
  KeyHome = 9,
  KeyLeft = 10,
  KeyUp = 11,
  KeyRight = 12,
  KeyDown = 13,
  KeyPause = 14,
  KeyScrollLock = 15,
  KeyNumLock = 16,
  KeyLeftAlt = 17,
  KeyLeftShift = 18,
  KeyLeftCtrl = 19,
  KeyCapsLock = 20,
  Key0 = 21,
  Key1, Key2, Key3, Key4, Key5, Key6, Key7, Key8, Key9,
  KeyA = 31,
  KeyB, KeyC, KeyD, KeyE, KeyF, KeyG, KeyH, KeyI, KeyJ, KeyK, KeyL, KeyM,
  KeyN, KeyO, KeyP, KeyQ, KeyR, KeyS, KeyT, KeyU, KeyV, KeyW, KeyX, KeyY, KeyZ,
  KeyF1 = 57,
  KeyF2, KeyF3, KeyF4, KeyF5, KeyF6, KeyF7, KeyF8, KeyF9, KeyF10,
  KeyF11 = 67,
  KeyF12 = 68,
};

static_assert(Key9 == 30 && KeyZ == 56 && KeyF10 == 66);

// Mouse button bits.
using MouseButtons = std::uint32_t;
inline constexpr MouseButtons MouseButtonLeft = 1;
inline constexpr MouseButtons MouseButtonRight = 2;
inline constexpr MouseButtons MouseButtonMiddle = 4;

struct KeyEvent {
  KeyCode key;
  std::int32_t pressed;  // 1 when the key went down, 0 when it went up
};

struct MouseEvent {
  MouseButtons changed;  // went down or up in this batch, or still held since an earlier change
  MouseButtons held;     // currently down
  std::int32_t x;        // client pixels, clamped to [0, width]
  std::int32_t y;        // client pixels, clamped to [0, height]
};
