#include "production/DemoConfig.h"

#include "engine/Log.h"

#include <algorithm>
#include <fstream>
#include <locale>
#include <string>

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::streamsize kByteOrderMarkSize = sizeof kByteOrderMark - 1;

// Editors save UTF-8 text with a byte-order mark that would hide the first key.
void skipByteOrderMark(std::istream& in) {
  const std::istream::pos_type start = in.tellg();
  char head[kByteOrderMarkSize] = {};
  if (in.read(head, kByteOrderMarkSize) && std::equal(head, head + kByteOrderMarkSize, kByteOrderMark)) return;
  in.clear();
  in.seekg(start);
}

// Reads the key's value as a standard stream reads it. A value that cannot be read (or none at
// the end of the file) stops the reading with one line saying so and what the key keeps.
template <class T>
bool readValue(std::istream& in, const std::string& key, T& value, std::int32_t kept) {
  if ((in >> std::ws).eof()) {
    logLine("config.ini: %s has no value at the end of the file; it stays %d", key.c_str(), kept);
    return false;
  }
  const std::istream::pos_type start = in.tellg();
  if (in >> value) return true;
  in.clear();
  in.seekg(start);
  std::string text;
  in >> text;
  logLine("config.ini: <%s> is no value for %s; %s stays %d and the rest of the file is not read", text.c_str(),
          key.c_str(), key.c_str(), kept);
  return false;
}

// A width or height read correctly but outside the sizes the screen can take keeps the old value.
void acceptScreenSize(const std::string& key, std::int32_t value, std::int32_t& setting) {
  if (value < kMinScreenSize || value > kMaxScreenSize) {
    logLine("config.ini: %s %d is outside %d to %d, keeping %d", key.c_str(), value, kMinScreenSize, kMaxScreenSize,
            setting);
    return;
  }
  setting = value;
}

}  // namespace

void readConfig(std::istream& in, DemoConfig& config) {
  in.imbue(std::locale::classic());
  skipByteOrderMark(in);
  std::string word;
  while (in >> word) {
    if (word == "width" || word == "height") {
      std::int32_t& setting = word == "width" ? config.width : config.height;
      std::int32_t value = 0;
      if (!readValue(in, word, value, setting)) return;
      acceptScreenSize(word, value, setting);
    } else if (word == "fullscreen" || word == "vsync") {
      bool& setting = word == "fullscreen" ? config.fullscreen : config.vsync;
      bool value = false;
      if (!readValue(in, word, value, setting)) return;
      setting = value;
    } else {
      logLine("config.ini: unknown word <%s> skipped", word.c_str());
    }
  }
}

DemoConfig loadConfig() {
  DemoConfig config;
  std::ifstream in("config.ini");
  if (in) readConfig(in, config);
  return config;
}
