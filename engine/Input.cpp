/*
 * Reads buffered keyboard and mouse records from DirectInput and passes them to currentApp as
 * events. initInput has to run before either poll, since it stores the screen and creates both
 * devices. Each poll reads at most one buffer-full per call, and the mouse button state kept in
 * the shared globals carries over from one call to the next. Cursor positions come from Windows,
 * not from adding up DirectInput movement.
 */
#include "engine/Input.h"

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "platform/Win32Cursor.h"

#include <algorithm>
#include <cstdlib>

IDirectInput8W* directInput = nullptr;
IDirectInputDevice8W* keyboardDevice = nullptr;
IDirectInputDevice8W* mouseDevice = nullptr;
Screen* inputScreen = nullptr;
std::int32_t cursorX = 0;
std::int32_t cursorY = 0;
MouseButtons mouseHeldButtons = 0;
MouseButtons mouseChangedButtons = 0;

// Order matters: an entry's index plus one must equal its KeyCode. DIK_0 stands at index 20 and so
// yields 21, Key0.
const BYTE keyTable[68] = {
    DIK_BACK, DIK_TAB, DIK_RETURN, DIK_ESCAPE, DIK_SPACE, DIK_PRIOR, DIK_NEXT, DIK_END, DIK_HOME, DIK_LEFT,
    DIK_UP, DIK_RIGHT, DIK_DOWN, DIK_PAUSE, DIK_SCROLL, DIK_NUMLOCK, DIK_LMENU, DIK_LSHIFT, DIK_LCONTROL,
    DIK_CAPITAL, DIK_0, DIK_1, DIK_2, DIK_3, DIK_4, DIK_5, DIK_6, DIK_7, DIK_8, DIK_9,
    DIK_A, DIK_B, DIK_C, DIK_D, DIK_E, DIK_F, DIK_G, DIK_H, DIK_I, DIK_J, DIK_K, DIK_L, DIK_M,
    DIK_N, DIK_O, DIK_P, DIK_Q, DIK_R, DIK_S, DIK_T, DIK_U, DIK_V, DIK_W, DIK_X, DIK_Y, DIK_Z,
    DIK_F1, DIK_F2, DIK_F3, DIK_F4, DIK_F5, DIK_F6, DIK_F7, DIK_F8, DIK_F9, DIK_F10, DIK_F11, DIK_F12,
};

namespace {

[[maybe_unused]] const int shutdownRegistered = std::atexit(shutdownInput);

// The data format and buffer size must be set before Acquire, as DirectInput refuses such changes
// on an acquired device.
IDirectInputDevice8W* createDevice(REFGUID guid, const DIDATAFORMAT& format, HWND window, DWORD bufferSize) {
  IDirectInputDevice8W* device = nullptr;
  KX_CHECK(directInput->CreateDevice(guid, &device, nullptr) == DI_OK, "DirectInput CreateDevice failed");
  KX_CHECK(device->SetDataFormat(&format) == DI_OK, "DirectInput SetDataFormat failed");
  KX_CHECK(device->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND) == DI_OK,
           "DirectInput SetCooperativeLevel failed");
  DIPROPDWORD property = {};
  property.diph.dwSize = sizeof(DIPROPDWORD);
  property.diph.dwHeaderSize = sizeof(DIPROPHEADER);
  property.diph.dwObj = 0;
  property.diph.dwHow = DIPH_DEVICE;
  property.dwData = bufferSize;
  KX_CHECK(device->SetProperty(DIPROP_BUFFERSIZE, &property.diph) == DI_OK, "DirectInput SetProperty failed");
  // The result is ignored because a foreground device cannot be acquired while its window is in
  // the background; the polls try again.
  device->Acquire();
  return device;
}

// Clears the caller's pointer, so a later shutdown, such as the one at exit, skips the device.
void release(IDirectInputDevice8W*& device) {
  if (!device) return;
  device->Unacquire();
  device->Release();
  device = nullptr;
}

}  // namespace

KeyCode keyCodeOf(BYTE scanCode) {
  const BYTE* found = std::find(std::begin(keyTable), std::end(keyTable), scanCode);
  return found == std::end(keyTable) ? KeyNone : static_cast<KeyCode>(found - std::begin(keyTable) + 1);
}

void initInput(HINSTANCE instance, Screen* screen) {
  inputScreen = screen;
  updateCursorPosition();
  KX_CHECK(DirectInput8Create(instance, DIRECTINPUT_VERSION, IID_IDirectInput8W, reinterpret_cast<void**>(&directInput),
                              nullptr) == DI_OK,
           "DirectInput8Create failed");
  keyboardDevice = createDevice(GUID_SysKeyboard, c_dfDIKeyboard, screen->window, kKeyboardBufferSize);
  mouseDevice = createDevice(GUID_SysMouse, c_dfDIMouse, screen->window, kMouseBufferSize);
}

void pollKeyboard() {
  KX_CHECK(keyboardDevice && currentApp, "keyboard polled before input was initialised");
  DIDEVICEOBJECTDATA records[kKeyboardBufferSize];
  // Goes in as the capacity of records and comes back as the number read.
  DWORD count = kKeyboardBufferSize;
  if (keyboardDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &count, 0) != DI_OK) {
    keyboardDevice->Acquire();
    return;
  }
  for (DWORD i = 0; i < count; ++i) {
    const KeyEvent event = {keyCodeOf(static_cast<BYTE>(records[i].dwOfs & 0xFF)),
                            (records[i].dwData & 0x80) ? 1 : 0};
    currentApp->onKey(event);
  }
}

void pollMouse() {
  KX_CHECK(mouseDevice && currentApp, "mouse polled before input was initialised");
  DIDEVICEOBJECTDATA records[kMouseBufferSize];
  DWORD count = kMouseBufferSize;
  if (mouseDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &count, 0) != DI_OK) {
    mouseDevice->Acquire();
    return;
  }
  bool moved = false;
  bool changed = false;
  for (DWORD i = 0; i < count; ++i) {
    const DWORD offset = records[i].dwOfs;
    if (offset == DIMOFS_X || offset == DIMOFS_Y) {
      // The distance in the record is unused; one cursor query after the loop covers the whole
      // batch.
      moved = changed = true;
    } else if (offset >= DIMOFS_BUTTON0 && offset <= DIMOFS_BUTTON2) {
      // Button 1 gives 1 << 1 = 2, MouseButtonRight. Wheel records and further buttons match
      // neither branch and raise no event.
      const MouseButtons bit = 1u << (offset - DIMOFS_BUTTON0);
      if (records[i].dwData & 0x80)
        mouseHeldButtons |= bit;
      else
        mouseHeldButtons &= ~bit;
      mouseChangedButtons |= bit;
      changed = true;
    }
  }
  if (moved) updateCursorPosition();
  if (!changed) return;
  const MouseEvent event = {mouseChangedButtons, mouseHeldButtons, cursorX, cursorY};
  currentApp->onMouse(event);
  // Held buttons stay marked as changed until the event that reports their release: a left press
  // delivers changed 1, held 1, and the release changed 1, held 0, after which the bit clears. A
  // press and release in one batch arrive as the second pair alone.
  mouseChangedButtons &= mouseHeldButtons;
}

void updateCursorPosition() {
  KX_CHECK(inputScreen != nullptr, "cursor position without a screen");
  POINT point = {0, 0};
  GetCursorPos(&point);
  ScreenToClient(inputScreen->window, &point);
  cursorX = std::clamp<std::int32_t>(point.x, 0, inputScreen->settings.width);
  cursorY = std::clamp<std::int32_t>(point.y, 0, inputScreen->settings.height);
}

void shutdownInput() {
  safeRelease(directInput);
  release(keyboardDevice);
  release(mouseDevice);
}
