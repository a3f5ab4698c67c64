#pragma once
// DirectInput 8: the system keyboard and mouse in buffered mode, fed from SDL keyboard and
// mouse events. A device collects records only while it is acquired and, with foreground
// cooperation, only while its window has the input focus; it keeps at most its buffer size of
// records (DIPROP_BUFFERSIZE) and reports an overflow once when more arrived.

#include "platform/Com.h"

constexpr DWORD DIRECTINPUT_VERSION = 0x0800;

// Interface, device and property identifiers of this layer.
inline constexpr IID IID_IDirectInput8W = {0x6b1e2001, 0x4a1d, 0x4c6e, {0x9d, 0x20, 0x44, 0x49, 0x4e, 0x38, 0x00, 0x01}};
inline constexpr IID IID_IDirectInputDevice8W = {0x6b1e2002, 0x4a1d, 0x4c6e, {0x9d, 0x20, 0x44, 0x49, 0x4e, 0x38, 0x00, 0x02}};
inline constexpr GUID GUID_SysKeyboard = {0x6b1e2101, 0x4a1d, 0x4c6e, {0x9d, 0x20, 0x44, 0x49, 0x4e, 0x38, 0x01, 0x01}};
inline constexpr GUID GUID_SysMouse = {0x6b1e2102, 0x4a1d, 0x4c6e, {0x9d, 0x20, 0x44, 0x49, 0x4e, 0x38, 0x01, 0x02}};
inline constexpr GUID DIPROP_BUFFERSIZE = {0x6b1e2201, 0x4a1d, 0x4c6e, {0x9d, 0x20, 0x44, 0x49, 0x4e, 0x38, 0x02, 0x01}};

constexpr HRESULT DI_OK = S_OK;
constexpr HRESULT DI_BUFFEROVERFLOW = S_FALSE;
constexpr HRESULT DI_NOEFFECT = S_FALSE;
constexpr HRESULT DIERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DIERR_NOINTERFACE = E_NOINTERFACE;
constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT DIERR_OTHERAPPHASPRIO = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
constexpr HRESULT DIERR_NOTINITIALIZED = static_cast<HRESULT>(0x80070015u);
constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
constexpr HRESULT DIERR_ACQUIRED = static_cast<HRESULT>(0x800700AAu);
constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = static_cast<HRESULT>(0x8007047Eu);
constexpr HRESULT DIERR_BETADIRECTINPUTVERSION = static_cast<HRESULT>(0x80070481u);
constexpr HRESULT DIERR_NOTBUFFERED = static_cast<HRESULT>(0x80040207u);

// Cooperative levels.
constexpr DWORD DISCL_EXCLUSIVE = 0x1;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x2;
constexpr DWORD DISCL_FOREGROUND = 0x4;
constexpr DWORD DISCL_BACKGROUND = 0x8;
constexpr DWORD DISCL_NOWINKEY = 0x10;

// Property headers: dwHow DIPH_DEVICE addresses the whole device (dwObj 0).
constexpr DWORD DIPH_DEVICE = 0;

struct DIPROPHEADER {
  DWORD dwSize;
  DWORD dwHeaderSize;
  DWORD dwObj;
  DWORD dwHow;
};

struct DIPROPDWORD {
  DIPROPHEADER diph;
  DWORD dwData;
};

// A data format; the layer knows the two standard ones below.
struct DIDATAFORMAT {
  DWORD dwSize;
  DWORD dwObjSize;
  DWORD dwFlags;
  DWORD dwDataSize;
  DWORD dwNumObjs;
};

// 256 key bytes indexed by DIK_ scan code.
extern const DIDATAFORMAT c_dfDIKeyboard;
// The four-button mouse state: x, y, z axes, then buttons 0-3.
extern const DIDATAFORMAT c_dfDIMouse;

struct DIDEVICEOBJECTDATA {
  DWORD dwOfs;        // DIK_ scan code, or DIMOFS_ offset
  DWORD dwData;       // bit 7 set: key or button down; axes: relative motion
  DWORD dwTimeStamp;  // milliseconds
  DWORD dwSequence;   // increases across all devices
  UINT_PTR uAppData;
};

// GetDeviceData flag: leave the records in the buffer.
constexpr DWORD DIGDD_PEEK = 0x1;

// Mouse record offsets.
constexpr DWORD DIMOFS_X = 0;
constexpr DWORD DIMOFS_Y = 4;
constexpr DWORD DIMOFS_Z = 8;
constexpr DWORD DIMOFS_BUTTON0 = 12;
constexpr DWORD DIMOFS_BUTTON1 = 13;
constexpr DWORD DIMOFS_BUTTON2 = 14;
constexpr DWORD DIMOFS_BUTTON3 = 15;

// Keyboard scan codes (set 1; keys with an E0 prefix have bit 7 set).
enum : BYTE {
  DIK_ESCAPE = 0x01, DIK_1 = 0x02, DIK_2 = 0x03, DIK_3 = 0x04, DIK_4 = 0x05, DIK_5 = 0x06,
  DIK_6 = 0x07, DIK_7 = 0x08, DIK_8 = 0x09, DIK_9 = 0x0A, DIK_0 = 0x0B, DIK_MINUS = 0x0C,
  DIK_EQUALS = 0x0D, DIK_BACK = 0x0E, DIK_TAB = 0x0F, DIK_Q = 0x10, DIK_W = 0x11, DIK_E = 0x12,
  DIK_R = 0x13, DIK_T = 0x14, DIK_Y = 0x15, DIK_U = 0x16, DIK_I = 0x17, DIK_O = 0x18, DIK_P = 0x19,
  DIK_LBRACKET = 0x1A, DIK_RBRACKET = 0x1B, DIK_RETURN = 0x1C, DIK_LCONTROL = 0x1D, DIK_A = 0x1E,
  DIK_S = 0x1F, DIK_D = 0x20, DIK_F = 0x21, DIK_G = 0x22, DIK_H = 0x23, DIK_J = 0x24, DIK_K = 0x25,
  DIK_L = 0x26, DIK_SEMICOLON = 0x27, DIK_APOSTROPHE = 0x28, DIK_GRAVE = 0x29, DIK_LSHIFT = 0x2A,
  DIK_BACKSLASH = 0x2B, DIK_Z = 0x2C, DIK_X = 0x2D, DIK_C = 0x2E, DIK_V = 0x2F, DIK_B = 0x30,
  DIK_N = 0x31, DIK_M = 0x32, DIK_COMMA = 0x33, DIK_PERIOD = 0x34, DIK_SLASH = 0x35,
  DIK_RSHIFT = 0x36, DIK_MULTIPLY = 0x37, DIK_LMENU = 0x38, DIK_SPACE = 0x39, DIK_CAPITAL = 0x3A,
  DIK_F1 = 0x3B, DIK_F2 = 0x3C, DIK_F3 = 0x3D, DIK_F4 = 0x3E, DIK_F5 = 0x3F, DIK_F6 = 0x40,
  DIK_F7 = 0x41, DIK_F8 = 0x42, DIK_F9 = 0x43, DIK_F10 = 0x44, DIK_NUMLOCK = 0x45, DIK_SCROLL = 0x46,
  DIK_NUMPAD7 = 0x47, DIK_NUMPAD8 = 0x48, DIK_NUMPAD9 = 0x49, DIK_SUBTRACT = 0x4A, DIK_NUMPAD4 = 0x4B,
  DIK_NUMPAD5 = 0x4C, DIK_NUMPAD6 = 0x4D, DIK_ADD = 0x4E, DIK_NUMPAD1 = 0x4F, DIK_NUMPAD2 = 0x50,
  DIK_NUMPAD3 = 0x51, DIK_NUMPAD0 = 0x52, DIK_DECIMAL = 0x53, DIK_OEM_102 = 0x56, DIK_F11 = 0x57,
  DIK_F12 = 0x58, DIK_NUMPADENTER = 0x9C, DIK_RCONTROL = 0x9D, DIK_DIVIDE = 0xB5, DIK_SYSRQ = 0xB7,
  DIK_RMENU = 0xB8, DIK_PAUSE = 0xC5, DIK_HOME = 0xC7, DIK_UP = 0xC8, DIK_PRIOR = 0xC9,
  DIK_LEFT = 0xCB, DIK_RIGHT = 0xCD, DIK_END = 0xCF, DIK_DOWN = 0xD0, DIK_NEXT = 0xD1,
  DIK_INSERT = 0xD2, DIK_DELETE = 0xD3, DIK_LWIN = 0xDB, DIK_RWIN = 0xDC, DIK_APPS = 0xDD,
};

struct IDirectInputDevice8W : IUnknown {
  // Only &c_dfDIKeyboard on the keyboard and &c_dfDIMouse on the mouse; not while acquired.
  virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
  // DISCL_NONEXCLUSIVE or DISCL_EXCLUSIVE with DISCL_FOREGROUND or DISCL_BACKGROUND.
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  // DIPROP_BUFFERSIZE with a DIPROPDWORD for the whole device; not while acquired.
  virtual HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) = 0;
  // Starts collecting with an empty buffer; DI_NOEFFECT when already acquired,
  // DIERR_OTHERAPPHASPRIO for a foreground device whose window has no focus.
  virtual HRESULT Acquire() = 0;
  virtual HRESULT Unacquire() = 0;
  // Up to *count records, oldest first; *count receives the number written. With records null
  // and DIGDD_PEEK clear the records are only removed. DI_BUFFEROVERFLOW (records still
  // delivered) once after input was dropped; DIERR_INPUTLOST when focus was lost since the
  // last acquire, DIERR_NOTACQUIRED when not acquired.
  virtual HRESULT GetDeviceData(DWORD recordSize, DIDEVICEOBJECTDATA* records, DWORD* count, DWORD flags) = 0;
};
using LPDIRECTINPUTDEVICE8W = IDirectInputDevice8W*;

struct IDirectInput8W : IUnknown {
  virtual HRESULT CreateDevice(REFGUID device, IDirectInputDevice8W** created, IUnknown* outer) = 0;
};
using LPDIRECTINPUT8W = IDirectInput8W*;

HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, REFIID riid, void** out, IUnknown* outer);
