// particlepreview <file.png>: renders a 640 x 360 still of the particle renderers (dust sprites
// over a lit field of instanced plates and the sky box) and writes it as a PNG. Runs headless
// from the source root, where the baked programs and the sky cube are.

#include "engine/Screen.h"
#include "engine/Subsystem.h"
#include "platform/Win32Messages.h"
#include "platform/Win32Window.h"
#include "tools/particlepreview/ParticlePreview.h"
#include "tools/toolsupport/AtomicFile.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: particlepreview <file.png>\n");
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  AppSettings settings;
  settings.width = 640;
  settings.height = 360;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = u"Halvane";
  RegisterClassW(&windowClass);
  Screen* screen = new Screen(settings);
  kestrix::Subsystem::setGlobalLevel(0x7f);
  {
    ParticlePreview preview(screen->adapter, screen);
    preview.render();
    datagen::writeFileAtomically(argv[1], datagen::encodePng(preview.picture()));
  }
  kestrix::Subsystem::setGlobalLevel(0);
  const HWND window = screen->window;
  delete screen;
  DestroyWindow(window);
  SDL_Quit();
  return 0;
}
