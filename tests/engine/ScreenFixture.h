#pragma once
// A small real Screen (window, device, swap chain, targets) shared by the tests of one suite,
// and a read-back of a colour target's pixels.

#include "engine/Adapter.h"
#include "engine/App.h"
#include "engine/GpuResource.h"
#include "engine/Screen.h"
#include "platform/Win32Messages.h"
#include "platform/Win32Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

class ScreenTest : public testing::Test {
public:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

protected:
  static void SetUpTestSuite() {
    registerWindowClass();
    AppSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    new Screen(settings);
  }

  static void TearDownTestSuite() {
    const HWND window = currentScreen->window;
    delete currentScreen;
    currentScreen = nullptr;
    closeWindow(window);
  }

public:
  static Adapter* adapter() { return currentAdapter; }

  // The class of the Screen's window, as the run loop registers it.
  static void registerWindowClass() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = u"Halvane";
    RegisterClassW(&windowClass);
  }

  // Destroys a window of the "Halvane" class and drops the quit message its destruction posts.
  static void closeWindow(HWND window) {
    DestroyWindow(window);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  // The RGBA8 texels of slice 0, mip 0 of a 2D target, packed as 0xAABBGGRR.
  static std::vector<std::uint32_t> readPixels(GpuResource* target) {
    ID3D11Texture2D* source = static_cast<ID3D11Texture2D*>(target->resource);
    D3D11_TEXTURE2D_DESC desc{};
    source->GetDesc(&desc);
    desc.MipLevels = 1;
    desc.ArraySize = 1;
    desc.Usage = D3D11_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    desc.MiscFlags = 0;
    ID3D11Texture2D* staging = nullptr;
    EXPECT_EQ(adapter()->device->CreateTexture2D(&desc, nullptr, &staging), S_OK);
    ID3D11DeviceContext* context = adapter()->immediateContext;
    context->CopyResource(staging, source);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    EXPECT_EQ(context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped), S_OK);
    std::vector<std::uint32_t> pixels(desc.Width * desc.Height);
    for (UINT y = 0; y < desc.Height; ++y)
      std::memcpy(&pixels[y * desc.Width], static_cast<const std::uint8_t*>(mapped.pData) + y * mapped.RowPitch,
                  desc.Width * 4);
    context->Unmap(staging, 0);
    staging->Release();
    return pixels;
  }
};
