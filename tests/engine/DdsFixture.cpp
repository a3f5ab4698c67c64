/*
 * Assembles a DDS file from four byte strings: the 128-byte header, an optional extension header,
 * an optional palette and the pixels. The constructor fills in a minimal header and the setters
 * patch words by byte offset, so the last write to an offset wins. bytes() joins the parts without
 * checking that they agree, which lets tests describe broken files.
 */
#include "DdsFixture.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace {

// Little-endian, as DDS requires. at() throws when one of the four bytes would fall outside the
// vector.
void put32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t get32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | bytes.at(offset + i);
  return value;
}

// The first letter lands in the lowest byte, so put32 writes the letters in reading order: "DXT1"
// becomes 0x31545844. Four characters must be readable.
std::uint32_t code(const char* letters) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(letters[i]);
  return value;
}

}  // namespace

DdsFixture::DdsFixture(std::uint32_t width, std::uint32_t height) : header_(128, 0) {
  put32(header_, 0, 0x20534444);
  put32(header_, 4, 124);
  put32(header_, 8, 0x1 | 0x2 | 0x4 | 0x1000);
  put32(header_, 12, height);
  put32(header_, 16, width);
  put32(header_, 76, 32);
  put32(header_, 108, 0x1000);
}

DdsFixture& DdsFixture::mips(std::uint32_t count) { return field(28, count); }

DdsFixture& DdsFixture::volume(std::uint32_t depth) {
  // Reads the word back to keep the other flags. A later headerFlags() replaces the whole word,
  // this bit included.
  field(8, get32(header_, 8) | 0x800000);
  return field(24, depth);
}

DdsFixture& DdsFixture::headerFlags(std::uint32_t flags) { return field(8, flags); }
DdsFixture& DdsFixture::caps2(std::uint32_t bits) { return field(112, bits); }

DdsFixture& DdsFixture::fourCc(const char* letters) { return fourCcNumber(code(letters)); }

DdsFixture& DdsFixture::fourCcNumber(std::uint32_t value) {
  field(80, 0x4);
  return field(84, value);
}

DdsFixture& DdsFixture::masks(std::uint32_t flags, std::uint32_t bits, std::uint32_t r,
                              std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  field(80, flags);
  field(88, bits);
  field(92, r);
  field(96, g);
  field(100, b);
  return field(104, a);
}

DdsFixture& DdsFixture::dx10(std::uint32_t format, std::uint32_t dimension, std::uint32_t miscFlag,
                             std::uint32_t arraySize, std::uint32_t miscFlags2) {
  // This code announces the extension header, so a later fourCc() would hide the extension while
  // its 20 bytes stay in the file.
  fourCc("DX10");
  extension_.assign(20, 0);
  put32(extension_, 0, format);
  put32(extension_, 4, dimension);
  put32(extension_, 8, miscFlag);
  put32(extension_, 12, arraySize);
  put32(extension_, 16, miscFlags2);
  return *this;
}

DdsFixture& DdsFixture::palette(const std::vector<std::uint8_t>& entries) {
  palette_ = entries;
  return *this;
}

DdsFixture& DdsFixture::pixels(const std::vector<std::uint8_t>& bytes) {
  pixels_ = bytes;
  return *this;
}

DdsFixture& DdsFixture::field(std::size_t offset, std::uint32_t value) {
  put32(header_, offset, value);
  return *this;
}

std::vector<std::uint8_t> DdsFixture::bytes() const {
  std::vector<std::uint8_t> out = header_;
  out.insert(out.end(), extension_.begin(), extension_.end());
  out.insert(out.end(), palette_.begin(), palette_.end());
  out.insert(out.end(), pixels_.begin(), pixels_.end());
  return out;
}

void writeFixtureFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // One check covers both steps: a failed open leaves the stream in a failed state, and write then
  // does nothing.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::u16string widePath(const std::string& path) {
  std::u16string out;
  for (unsigned char c : path) out += static_cast<char16_t>(c);  // test paths are ASCII
  return out;
}
