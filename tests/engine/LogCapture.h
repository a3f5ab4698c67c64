#pragma once
// Collects what the log sends to the debugger channel while it is alive.

#include "platform/Win32Debug.h"

#include <string>

class LogCapture {
public:
  LogCapture() : previous_(setDebugOutputSink(collect)) { text().clear(); }
  ~LogCapture() { setDebugOutputSink(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  static std::string& text() {
    static std::string collected;
    return collected;
  }
  bool contains(const std::string& piece) const { return text().find(piece) != std::string::npos; }

private:
  static void collect(const char* piece) { text() += piece; }
  DebugOutputSink previous_;
};
