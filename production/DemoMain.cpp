#include "production/DemoMain.h"

#include "engine/App.h"
#include "engine/Log.h"
#include "production/Demo.h"

#include <fstream>
#include <locale>
#include <memory>
#include <string>

namespace {

// A width or height read correctly but outside the sizes the screen can take keeps the old value.
void acceptScreenSize(const char* key, std::int32_t value, std::int32_t& setting) {
  if (value < kMinScreenSize || value > kMaxScreenSize) {
    logLine("config.ini: %s %d is outside %d to %d, keeping %d", key, value, kMinScreenSize, kMaxScreenSize,
            setting);
    return;
  }
  setting = value;
}

}  // namespace

void readConfig(std::istream& in, DemoConfig& config) {
  in.imbue(std::locale::classic());
  std::string word;
  while (in >> word) {
    if (word == "width" || word == "height") {
      std::int32_t value = 0;
      if (!(in >> value)) return;
      acceptScreenSize(word.c_str(), value, word == "width" ? config.width : config.height);
    } else if (word == "fullscreen" || word == "vsync") {
      bool value = false;
      if (!(in >> value)) return;
      (word == "fullscreen" ? config.fullscreen : config.vsync) = value;
    }
  }
}

DemoConfig loadConfig() {
  DemoConfig config;
  std::ifstream in("config.ini");
  if (in) readConfig(in, config);
  return config;
}

AppSettings appSettingsFrom(const DemoConfig& config) {
  AppSettings settings;
  settings.flags = (config.vsync ? AppFlagVsync : 0) | (config.fullscreen ? AppFlagFullscreen : 0);
  settings.width = config.width;
  settings.height = config.height;
  settings.colorFormat = kFormatNone;
  settings.depthFormat = kFormatNone;
  return settings;
}

void demoMain() {
  const AppSettings settings = appSettingsFrom(loadConfig());
  kestrix::App::run(std::make_unique<Demo>(), settings);
}
