/*
 * Offers DirectInput 8 keyboard and mouse devices on top of SDL events. DirectInput8Create makes
 * the factory, and each device from its CreateDevice registers itself as an SDL event watch. The
 * caller sets data format, cooperative level and buffer size while the device is not acquired,
 * then acquires it; from then on events become records that GetDeviceData hands out. A mutex in
 * each device guards its state, because SDL runs a watch on whichever thread adds the event.
 * Losing focus ends the acquisition of a foreground device, and the caller has to acquire it
 * again.
 */
#include "platform/DirectInput.h"

#include "platform/DirectInputScanCodes.h"
#include "platform/SdlSubsystems.h"
#include "platform/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

// SetDataFormat recognises the two formats by address, so a caller's own copy with equal fields is
// refused.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 24, 0, 256, 256};
const DIDATAFORMAT c_dfDIMouse = {sizeof(DIDATAFORMAT), 24, 2, 16, 7};

namespace {

constexpr HRESULT DIERR_UNSUPPORTED = E_NOTIMPL;

// Shared by all devices, so keyboard and mouse records can be put in order against each other. It
// is atomic because each device locks only its own mutex.
std::atomic<DWORD> nextSequence{1};

enum class DeviceKind { Keyboard, Mouse };

bool isInterface(REFIID riid, REFIID own) { return riid == IID_IUnknown || riid == own; }

// Button index (0-3) of an SDL mouse button, or -1.
int buttonIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    default: return -1;
  }
}

class InputDevice final : public RefCounted<IDirectInputDevice8W> {
public:
  // Events may arrive as soon as the watch is added. The member initialisers have all run by then,
  // so the body is early enough.
  explicit InputDevice(DeviceKind kind) : kind_(kind) { SDL_AddEventWatch(&InputDevice::watch, this); }
  // The watch goes before the members are destroyed, so no event can reach a dead mutex or queue.
  ~InputDevice() override { SDL_DelEventWatch(&InputDevice::watch, this); }

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!isInterface(riid, IID_IDirectInputDevice8W)) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IDirectInputDevice8W*>(this);
    return S_OK;
  }

  HRESULT SetDataFormat(const DIDATAFORMAT* format) override {
    std::lock_guard lock(mutex_);
    if (acquired_) return DIERR_ACQUIRED;
    const DIDATAFORMAT* expected = kind_ == DeviceKind::Keyboard ? &c_dfDIKeyboard : &c_dfDIMouse;
    if (format != expected) return DIERR_INVALIDPARAM;
    formatSet_ = true;
    return DI_OK;
  }

  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
    // Exactly one flag of each pair must be given. Foreground with non-exclusive passes; both or
    // neither of a pair is an invalid parameter, and a valid exclusive request is reported as
    // unsupported.
    const DWORD access = flags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
    const DWORD scope = flags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
    if (access == (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE) || access == 0) return DIERR_INVALIDPARAM;
    if (scope == (DISCL_FOREGROUND | DISCL_BACKGROUND) || scope == 0) return DIERR_INVALIDPARAM;
    if (access == DISCL_EXCLUSIVE) return DIERR_UNSUPPORTED;
    SDL_Window* sdlWindow = window ? sdlWindowOf(window) : nullptr;
    if (!sdlWindow) return DIERR_INVALIDPARAM;
    std::lock_guard lock(mutex_);
    if (acquired_) return DIERR_ACQUIRED;
    windowId_ = SDL_GetWindowID(sdlWindow);
    foreground_ = scope == DISCL_FOREGROUND;
    // SDL reports only changes of focus. Without this first reading, a window that already has the
    // focus would look unfocused and a foreground Acquire would fail.
    focused_ = (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_INPUT_FOCUS) != 0;
    return DI_OK;
  }

  HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) override {
    if (!header) return DIERR_INVALIDPARAM;
    if (!(property == DIPROP_BUFFERSIZE)) return DIERR_UNSUPPORTED;
    // These size checks are what make the cast to DIPROPDWORD below valid.
    if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHeaderSize != sizeof(DIPROPHEADER) ||
        header->dwHow != DIPH_DEVICE || header->dwObj != 0)
      return DIERR_INVALIDPARAM;
    std::lock_guard lock(mutex_);
    if (acquired_) return DIERR_ACQUIRED;
    // Counts records, not bytes. Zero, the initial value, means unbuffered, and GetDeviceData then
    // refuses.
    bufferSize_ = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
    return DI_OK;
  }

  HRESULT Acquire() override {
    std::lock_guard lock(mutex_);
    if (!formatSet_) return DIERR_INVALIDPARAM;
    if (acquired_) return DI_NOEFFECT;
    // Only a foreground device depends on focus; a background one can be acquired at any time.
    if (foreground_ && !focused_) return DIERR_OTHERAPPHASPRIO;
    acquired_ = true;
    // A new acquisition starts clean: neither the earlier loss, an old overflow nor old records
    // carry over.
    inputLost_ = false;
    overflowed_ = false;
    records_.clear();
    return DI_OK;
  }

  HRESULT Unacquire() override {
    std::lock_guard lock(mutex_);
    // After a loss of focus acquired_ is already false, so this returns early and inputLost_ stays
    // set for GetDeviceData to report.
    if (!acquired_) return DI_NOEFFECT;
    acquired_ = false;
    records_.clear();
    return DI_OK;
  }

  // count is the capacity on entry and the number of records on return. With 5 records waiting and
  // a count of 3, three are copied and removed, and two remain for the next call. With DIGDD_PEEK
  // nothing is removed.
  HRESULT GetDeviceData(DWORD recordSize, DIDEVICEOBJECTDATA* records, DWORD* count, DWORD flags) override {
    if (!count || recordSize != sizeof(DIDEVICEOBJECTDATA) || (flags & ~DIGDD_PEEK) != 0)
      return DIERR_INVALIDPARAM;
    std::lock_guard lock(mutex_);
    if (bufferSize_ == 0) {
      *count = 0;
      return DIERR_NOTBUFFERED;
    }
    if (!acquired_) {
      *count = 0;
      return inputLost_ ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
    }
    const DWORD n = std::min<DWORD>(*count, static_cast<DWORD>(records_.size()));
    // A null array skips the copy but not the removal below, so a caller can flush the buffer that
    // way.
    if (records) std::copy_n(records_.begin(), n, records);
    *count = n;
    // Read before the flag is cleared, so an overflow is reported by one removing call; peeking
    // leaves it set.
    const HRESULT result = overflowed_ ? DI_BUFFEROVERFLOW : DI_OK;
    if (!(flags & DIGDD_PEEK)) {
      records_.erase(records_.begin(), records_.begin() + n);
      overflowed_ = false;
    }
    return result;
  }

private:
  static int SDLCALL watch(void* self, SDL_Event* event) {
    static_cast<InputDevice*>(self)->onEvent(*event);
    return 0;
  }

  void onEvent(const SDL_Event& event) {
    std::lock_guard lock(mutex_);
    // Handled before the acquired_ test, so focused_ stays current while the device is not
    // acquired and the next Acquire can rely on it.
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == windowId_) {
      onWindowEvent(event.window.event);
      return;
    }
    if (!acquired_) return;
    if (kind_ == DeviceKind::Keyboard)
      onKeyboardEvent(event);
    else
      onMouseEvent(event);
  }

  void onWindowEvent(Uint8 what) {
    if (what == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
    if (what != SDL_WINDOWEVENT_FOCUS_LOST) return;
    focused_ = false;
    // A background device keeps its acquisition and its records.
    if (foreground_ && acquired_) {
      acquired_ = false;
      inputLost_ = true;
      records_.clear();
    }
  }

  void onKeyboardEvent(const SDL_Event& event) {
    // Auto-repeat is dropped, so a held key gives one press record and one release record.
    if ((event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) || event.key.repeat != 0) return;
    const BYTE dik = dikFromSdlScancode(event.key.keysym.scancode);
    // Zero marks a scancode without a DIK code. The high bit 0x80 means pressed and 0 released, as
    // for mouse buttons.
    if (dik != 0) push(dik, event.type == SDL_KEYDOWN ? 0x80 : 0, event.key.timestamp);
  }

  void onMouseEvent(const SDL_Event& event) {
    switch (event.type) {
      case SDL_MOUSEMOTION:
        // Each axis that moved gets its own record. Negative movement wraps into the unsigned
        // field: -3 is stored as 0xFFFFFFFD and reads back as -3 through a signed cast.
        if (event.motion.xrel != 0) push(DIMOFS_X, static_cast<DWORD>(event.motion.xrel), event.motion.timestamp);
        if (event.motion.yrel != 0) push(DIMOFS_Y, static_cast<DWORD>(event.motion.yrel), event.motion.timestamp);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (const int index = buttonIndex(event.button.button); index >= 0)
          push(DIMOFS_BUTTON0 + index, event.type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0, event.button.timestamp);
        break;
      case SDL_MOUSEWHEEL:
        // DirectInput counts 120 per wheel notch where SDL counts 1, so two notches back give
        // -240, stored as 0xFFFFFF10.
        if (event.wheel.y != 0) push(DIMOFS_Z, static_cast<DWORD>(event.wheel.y * 120), event.wheel.timestamp);
        break;
      default: break;
    }
  }

  // A full buffer keeps its records and drops the new one.
  void push(DWORD offset, DWORD data, DWORD timestamp) {
    // With a buffer size of zero this holds for every event, so an unbuffered device never stores
    // a record.
    if (records_.size() >= bufferSize_) {
      overflowed_ = true;
      return;
    }
    // The sequence number is drawn only here, so dropped events leave no gap.
    records_.push_back({offset, data, timestamp, nextSequence++, 0});
  }

  std::mutex mutex_;
  const DeviceKind kind_;
  bool formatSet_ = false;
  Uint32 windowId_ = 0;
  bool foreground_ = false;
  bool focused_ = false;
  bool acquired_ = false;
  bool inputLost_ = false;
  bool overflowed_ = false;
  DWORD bufferSize_ = 0;
  std::deque<DIDEVICEOBJECTDATA> records_;
};

class DirectInput final : public RefCounted<IDirectInput8W> {
public:
  // SDL counts initialisations per subsystem, so the destructor's quit gives back just this
  // object's share.
  DirectInput() { initSdlSubsystems(SDL_INIT_EVENTS); }
  ~DirectInput() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!isInterface(riid, IID_IDirectInput8W)) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IDirectInput8W*>(this);
    return S_OK;
  }

  HRESULT CreateDevice(REFGUID device, IDirectInputDevice8W** created, IUnknown* outer) override {
    if (!created) return E_POINTER;
    *created = nullptr;
    // Aggregation is not offered, so an outer object is refused before anything is created.
    if (outer) return DIERR_INVALIDPARAM;
    if (device == GUID_SysKeyboard)
      *created = new InputDevice(DeviceKind::Keyboard);
    else if (device == GUID_SysMouse)
      *created = new InputDevice(DeviceKind::Mouse);
    else
      return DIERR_DEVICENOTREG;
    return DI_OK;
  }
};

}  // namespace

HRESULT DirectInput8Create(HINSTANCE, DWORD version, REFIID riid, void** out, IUnknown* outer) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Only the exact version passes: a lower one is reported as old, a higher one as beta.
  if (version < DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
  if (version > DIRECTINPUT_VERSION) return DIERR_BETADIRECTINPUTVERSION;
  if (outer) return DIERR_INVALIDPARAM;
  // IID_IUnknown is refused here, though QueryInterface on the finished object accepts it.
  if (!(riid == IID_IDirectInput8W)) return DIERR_NOINTERFACE;
  *out = static_cast<IDirectInput8W*>(new DirectInput);
  return DI_OK;
}
