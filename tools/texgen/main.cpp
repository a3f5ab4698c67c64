// texgen --out <folder>: writes the sky cube map and the PNG cards into the folder.

#include <cstdio>
#include <string>

#include "tools/texgen/CardArt.h"
#include "tools/texgen/SkyCubeMap.h"
#include "tools/toolsupport/AtomicFile.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--out") {
    std::fprintf(stderr, "usage: texgen --out <folder>\n");
    return 2;
  }
  std::string out = argv[2];
  datagen::writeFileAtomically(out + "/blue1024_nohdr.dds",
                               texgen::encodeCubeMapDds(texgen::renderSkyCubeMap(1024)));
  for (const texgen::NamedImage& card : texgen::renderCards())
    datagen::writeFileAtomically(out + "/" + card.fileName, datagen::encodePng(card.image));
  return 0;
}
