#pragma once
// Sets single lines of ASCII text with FreeType into 8-bit coverage masks.

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct CoverageMask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> values;

  CoverageMask(int w, int h) : width(w), height(h), values(static_cast<size_t>(w) * h, 0) {}
  uint8_t& at(int x, int y) { return values[static_cast<size_t>(y) * width + x]; }
  uint8_t at(int x, int y) const { return values[static_cast<size_t>(y) * width + x]; }
};

// The folder of Debian's DejaVu fonts; the generators use only those of fonts-dejavu-core
// (DejaVuSans, DejaVuSans-Bold, DejaVuSerif-Bold).
inline constexpr const char* dejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

class TextSetter {
 public:
  // Opens a font file at a pixel size; fails the tool when the font cannot be loaded.
  TextSetter(const std::string& fontPath, int pixelSize);
  ~TextSetter();
  TextSetter(const TextSetter&) = delete;
  TextSetter& operator=(const TextSetter&) = delete;

  int ascender() const { return ascender_; }
  int descender() const { return descender_; }  // positive, below the baseline
  // Advance width of the line with extra spacing between letters.
  int measure(const std::string& text, int tracking = 0) const;
  // Adds (saturating) the line's coverage with its baseline at y, starting at pen position x.
  void draw(CoverageMask& mask, int x, int baseline, const std::string& text, int tracking = 0) const;

 private:
  template <typename GlyphFunction>
  int walk(const std::string& text, int tracking, GlyphFunction&& glyph) const;

  void* library_ = nullptr;
  void* face_ = nullptr;
  int ascender_ = 0;
  int descender_ = 0;
};

}  // namespace datagen
