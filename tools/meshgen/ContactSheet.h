#pragma once
// A contact sheet for a person to look over the generated data: every model flat-shaded from a
// three-quarter view, then every PNG card of a folder over a checkerboard.

#include <string>
#include <vector>

#include "tools/toolsupport/PngFile.h"

namespace meshgen {

// Card file names in the order they are shown; missing files are left out of the sheet.
const std::vector<std::string>& cardFileNames();

datagen::RgbaImage makeContactSheet(const std::string& cardsFolder);

}  // namespace meshgen
