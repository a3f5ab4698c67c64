// meshgen --out <folder>: writes the production's models into the folder.
// meshgen --contact-sheet <file.png> [--cards <folder>]: writes a preview of the models and of
// the PNG cards found in the folder.

#include <cstdio>
#include <string>

#include "tools/lwo2/LwoWriter.h"
#include "tools/meshgen/ContactSheet.h"
#include "tools/meshgen/Models.h"
#include "tools/toolsupport/AtomicFile.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: meshgen --out <folder>\n"
               "       meshgen --contact-sheet <file.png> [--cards <folder>]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  std::string sheet;
  std::string cards = "data/textures";
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string option = argv[i];
    if (option == "--out") {
      out = argv[i + 1];
    } else if (option == "--contact-sheet") {
      sheet = argv[i + 1];
    } else if (option == "--cards") {
      cards = argv[i + 1];
    } else {
      return usage();
    }
  }
  if (argc % 2 == 0 || out.empty() == sheet.empty()) return usage();
  if (!out.empty()) {
    for (const meshgen::ModelEntry& entry : meshgen::modelCatalog())
      datagen::writeFileAtomically(out + "/" + entry.fileName, lwo2::encodeObject(entry.build()));
    return 0;
  }
  datagen::writeFileAtomically(sheet, datagen::encodePng(meshgen::makeContactSheet(cards)));
  return 0;
}
