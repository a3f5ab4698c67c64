/*
 * The setters return the same object, so a fixture is written as one chain that ends in bytes().
 * writeFixtureFile then puts the result on disk, and widePath converts its path to UTF-16 code
 * units for the reader.
 */
#pragma once
// Builds DDS files byte by byte for tests and fuzz seeds.

#include <cstdint>
#include <string>
#include <vector>

class DdsFixture {
public:
  DdsFixture(std::uint32_t width, std::uint32_t height);

  // Writes the count alone and leaves the header flags as they are.
  DdsFixture& mips(std::uint32_t count);
  DdsFixture& volume(std::uint32_t depth);  // sets the depth-valid flag
  DdsFixture& headerFlags(std::uint32_t flags);
  DdsFixture& caps2(std::uint32_t bits);
  DdsFixture& fourCc(const char* code);
  DdsFixture& fourCcNumber(std::uint32_t code);
  DdsFixture& masks(std::uint32_t flags, std::uint32_t bits, std::uint32_t r, std::uint32_t g,
                    std::uint32_t b, std::uint32_t a);
  DdsFixture& dx10(std::uint32_t format, std::uint32_t dimension, std::uint32_t miscFlag,
                   std::uint32_t arraySize, std::uint32_t miscFlags2 = 0);
  DdsFixture& palette(const std::vector<std::uint8_t>& entries);  // 1024 bytes
  DdsFixture& pixels(const std::vector<std::uint8_t>& bytes);
  DdsFixture& field(std::size_t offset, std::uint32_t value);  // any header word, raw

  std::vector<std::uint8_t> bytes() const;

private:
  std::vector<std::uint8_t> header_;
  // Empty unless dx10() was called, then 20 bytes.
  std::vector<std::uint8_t> extension_;
  std::vector<std::uint8_t> palette_;
  std::vector<std::uint8_t> pixels_;
};

void writeFixtureFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::u16string widePath(const std::string& path);
