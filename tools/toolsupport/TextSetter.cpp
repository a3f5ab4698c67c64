/*
 * Lays out a line of text glyph by glyph and either measures it or adds it to a coverage mask.
 * Both go through walk, which moves the pen and hands each loaded glyph to a callback, so measured
 * and drawn positions agree. The FreeType handles are kept as void pointers, so the header needs
 * no FreeType include.
 */
#include "tools/toolsupport/TextSetter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "tools/toolsupport/ToolError.h"

namespace datagen {
namespace {

FT_Face asFace(void* face) { return static_cast<FT_Face>(face); }

}  // namespace

TextSetter::TextSetter(const std::string& fontPath, int pixelSize) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) toolFailure("cannot start FreeType");
  library_ = library;
  FT_Face face = nullptr;
  if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) toolFailure("cannot open font " + fontPath);
  face_ = face;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
    toolFailure("cannot size font " + fontPath);
  // FreeType metrics are in 1/64 pixel. The descender is negative and is shifted before negation,
  // which rounds it outwards: -300 becomes -5, stored as 5.
  ascender_ = static_cast<int>(face->size->metrics.ascender >> 6);
  descender_ = static_cast<int>(-(face->size->metrics.descender >> 6));
}

TextSetter::~TextSetter() {
  // The face goes first, since closing the library would destroy it too.
  FT_Done_Face(asFace(face_));
  FT_Done_FreeType(static_cast<FT_Library>(library_));
}

template <typename GlyphFunction>
int TextSetter::walk(const std::string& text, int tracking, GlyphFunction&& glyph) const {
  FT_Face face = asFace(face_);
  int pen = 0;
  FT_UInt previous = 0;
  for (unsigned char c : text) {
    FT_UInt index = FT_Get_Char_Index(face, c);
    // Index 0 is the missing glyph, which takes no part in kerning.
    if (previous != 0 && index != 0 && FT_HAS_KERNING(face)) {
      FT_Vector kerning{};
      FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning);
      pen += static_cast<int>(kerning.x >> 6);
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) toolFailure("cannot load a glyph");
    glyph(face->glyph, pen);
    pen += static_cast<int>(face->glyph->advance.x >> 6) + tracking;
    previous = index;
  }
  // Drops the tracking added after the last letter: three advances of 10 with tracking 2 give 36 -
  // 2 = 34.
  return text.empty() ? 0 : pen - tracking;
}

int TextSetter::measure(const std::string& text, int tracking) const {
  return walk(text, tracking, [](FT_GlyphSlot, int) {});
}

void TextSetter::draw(CoverageMask& mask, int x, int baseline, const std::string& text,
                      int tracking) const {
  walk(text, tracking, [&](FT_GlyphSlot slot, int pen) {
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) toolFailure("cannot render a glyph");
    const FT_Bitmap& bitmap = slot->bitmap;
    int left = x + pen + slot->bitmap_left;
    // bitmap_top counts upwards from the baseline while mask rows run downwards, hence the
    // subtraction.
    int top = baseline - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      int y = top + static_cast<int>(row);
      if (y < 0 || y >= mask.height) continue;
      for (unsigned column = 0; column < bitmap.width; ++column) {
        int px = left + static_cast<int>(column);
        if (px < 0 || px >= mask.width) continue;
        uint8_t value = bitmap.buffer[static_cast<size_t>(row) * bitmap.pitch + column];
        uint8_t& target = mask.at(px, y);
        // Overlapping glyphs add up and stop at 255, so 200 + 100 does not wrap to 44.
        target = static_cast<uint8_t>(std::min(255, target + value));
      }
    }
  });
}

}  // namespace datagen
