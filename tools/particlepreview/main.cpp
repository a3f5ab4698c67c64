// particlepreview <file.png>: renders a 640 x 360 still of the particle renderers (dust sprites
// over a lit field of instanced plates and the sky box) and writes it as a PNG. Runs headless
// from the source root, where the baked programs and the sky cube are.

#include "engine/Subsystem.h"
#include "platform/HeapPolicy.h"
#include "tools/headless/HeadlessScreen.h"
#include "tools/particlepreview/ParticlePreview.h"
#include "tools/toolsupport/AtomicFile.h"

#include <SDL.h>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
  setHeapPolicy();
  if (argc != 2) {
    std::fprintf(stderr, "usage: particlepreview <file.png>\n");
    return 2;
  }
  std::unique_ptr<Screen> screen = openHeadlessScreen(640, 360);
  kestrix::Subsystem::setGlobalLevel(0x7f);
  {
    ParticlePreview preview(screen->adapter.get(), screen.get());
    preview.render();
    datagen::writeFileAtomically(argv[1], datagen::encodePng(preview.picture()));
  }
  kestrix::Subsystem::setGlobalLevel(0);
  closeHeadlessScreen(std::move(screen));
  SDL_Quit();
  return 0;
}
