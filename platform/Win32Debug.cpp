/*
 * Passes debug text to one replaceable function pointer, ignoring null text.
 */
#include "platform/Win32Debug.h"

namespace {
DebugOutputSink debugSink = nullptr;
}

void OutputDebugStringA(LPCSTR text) {
  if (debugSink && text) debugSink(text);
}

DebugOutputSink setDebugOutputSink(DebugOutputSink sink) {
  const DebugOutputSink previous = debugSink;
  debugSink = sink;
  return previous;
}
