/*
 * Drives a DirectInput keyboard with synthetic SDL events and checks the buffered records and
 * result codes it gives back. The fixture makes a window, an input object and a keyboard device
 * for each test, and setUp then configures the device, which has to happen before Acquire. Key and
 * focus events go into SDL's queue, and their effect is seen through Acquire and read. That queue
 * is shared by the whole process, so teardown empties it.
 */
#include "platform/DirectInput.h"
#include "platform/SdlWindow.h"
#include "platform/Win32Messages.h"
#include "platform/Win32Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class DirectInputTest : public ::testing::Test {
protected:
  void SetUp() override {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = u"DirectInputTest";
    // The result goes unchecked because this runs for each test and the class is never
    // unregistered; the window check below covers a real failure.
    RegisterClassW(&windowClass);
    window = CreateWindowExW(0, u"DirectInputTest", u"input", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 64,
                             64, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(DirectInput8Create(GetModuleHandleW(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8W,
                                 reinterpret_cast<void**>(&input), nullptr),
              DI_OK);
    ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
  }

  void TearDown() override {
    safeRelease(keyboard);
    safeRelease(input);
    DestroyWindow(window);
    // Events a test left unread would otherwise reach the next test's keyboard.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // Called by the tests themselves, since some need a device that is not configured yet. A failed
  // assertion in here leaves only this helper, not the calling test.
  void setUp(DWORD cooperation, DWORD bufferSize) {
    ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    ASSERT_EQ(keyboard->SetCooperativeLevel(window, cooperation), DI_OK);
    DIPROPDWORD property{};
    // With DIPH_DEVICE the property applies to the whole device, so the object field has to be 0.
    property.diph = {sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE};
    property.dwData = bufferSize;
    ASSERT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, &property.diph), DI_OK);
  }

  void pushKey(SDL_Scancode scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
  }

  void pushFocus(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    // A window event is matched by SDL's window ID, so it is looked up from the HWND.
    event.window.windowID = SDL_GetWindowID(sdlWindowOf(window));
    event.window.event = what;
    SDL_PushEvent(&event);
  }

  // count goes in as the room in records and comes back as the number delivered, so tests set it
  // again before each call.
  HRESULT read(DIDEVICEOBJECTDATA* records, DWORD& count, DWORD flags = 0) {
    return keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &count, flags);
  }

  // Null until SetUp gets that far, because TearDown also runs after a failed SetUp.
  HWND window = nullptr;
  IDirectInput8W* input = nullptr;
  IDirectInputDevice8W* keyboard = nullptr;
};

}  // namespace

TEST_F(DirectInputTest, CreationChecksVersionInterfaceAndDevice) {
  void* other = nullptr;
  EXPECT_EQ(DirectInput8Create(nullptr, 0x0700, IID_IDirectInput8W, &other, nullptr), DIERR_OLDDIRECTINPUTVERSION);
  EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInputDevice8W, &other, nullptr),
            DIERR_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  IDirectInputDevice8W* device = nullptr;
  // Any GUID that names no device would do here.
  EXPECT_EQ(input->CreateDevice(IID_IUnknown, &device, nullptr), DIERR_DEVICENOTREG);
  EXPECT_EQ(device, nullptr);
}

TEST_F(DirectInputTest, SetUpIsRefusedWithTheWrongFormatOrWhileAcquired) {
  EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIMouse), DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard->Acquire(), DIERR_INVALIDPARAM);  // no data format yet
  // A sharing mode alone is incomplete: DISCL_FOREGROUND or DISCL_BACKGROUND has to go with it.
  EXPECT_EQ(keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE), DIERR_INVALIDPARAM);
  setUp(DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, 4);
  EXPECT_EQ(keyboard->Acquire(), DI_OK);
  // DI_NOEFFECT is a success code too, so the exact value is compared.
  EXPECT_EQ(keyboard->Acquire(), DI_NOEFFECT);
  EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DIERR_ACQUIRED);
  DIPROPDWORD property{};
  property.diph = {sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE};
  EXPECT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, &property.diph), DIERR_ACQUIRED);
}

TEST_F(DirectInputTest, ForegroundDeviceNeedsTheFocusAndLosesItsInputWithIt) {
  setUp(DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, 8);
  // No focus event has been pushed yet, so the foreground device may not be acquired.
  EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
  DIDEVICEOBJECTDATA records[8];
  DWORD count = 8;
  EXPECT_EQ(read(records, count), DIERR_NOTACQUIRED);
  EXPECT_EQ(count, 0u);
  pushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(keyboard->Acquire(), DI_OK);
  pushKey(SDL_SCANCODE_A, true);
  pushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
  count = 8;
  // The A press was queued before the focus went, yet it is dropped: the read reports the loss and
  // no records.
  EXPECT_EQ(read(records, count), DIERR_INPUTLOST);
  EXPECT_EQ(count, 0u);
}

TEST_F(DirectInputTest, OverflowKeepsTheFirstRecordsAndIsReportedOnce) {
  // Room for three records while four events follow, so the Space press is the one lost.
  setUp(DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, 3);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  pushKey(SDL_SCANCODE_ESCAPE, true);
  pushKey(SDL_SCANCODE_ESCAPE, false);
  pushKey(SDL_SCANCODE_KP_ENTER, true);
  pushKey(SDL_SCANCODE_SPACE, true);
  DIDEVICEOBJECTDATA records[8];
  DWORD count = 8;
  // Peeking removes neither the records nor the overflow state, so the next read sees both again.
  EXPECT_EQ(read(records, count, DIGDD_PEEK), DI_BUFFEROVERFLOW);
  EXPECT_EQ(count, 3u);
  count = 8;
  EXPECT_EQ(read(records, count), DI_BUFFEROVERFLOW);
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(records[0].dwOfs, DWORD{DIK_ESCAPE});
  // Bit 0x80 marks a press; the release that follows carries 0.
  EXPECT_EQ(records[0].dwData, 0x80u);
  EXPECT_EQ(records[1].dwData, 0u);
  EXPECT_EQ(records[2].dwOfs, DWORD{DIK_NUMPADENTER});
  EXPECT_LT(records[0].dwSequence, records[1].dwSequence);
  count = 8;
  EXPECT_EQ(read(records, count), DI_OK);
  EXPECT_EQ(count, 0u);
}

TEST_F(DirectInputTest, ReadsTakeAtMostTheAskedCount) {
  setUp(DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, 8);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  for (SDL_Scancode scancode : {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3}) pushKey(scancode, true);
  DIDEVICEOBJECTDATA records[2];
  // Three presses are read in twos: the first call yields 1 and 2, the second only 3.
  DWORD count = 2;
  EXPECT_EQ(read(records, count), DI_OK);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(records[1].dwOfs, DWORD{DIK_2});
  count = 2;
  EXPECT_EQ(read(records, count), DI_OK);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(records[0].dwOfs, DWORD{DIK_3});
  EXPECT_EQ(keyboard->Unacquire(), DI_OK);
  count = 2;
  EXPECT_EQ(read(records, count), DIERR_NOTACQUIRED);
}
