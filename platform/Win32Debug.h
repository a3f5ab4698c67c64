#pragma once
// The debugger output channel. Linux has no such channel: text goes nowhere unless a sink is
// set, which lets tests see what was sent.

#include "platform/WinTypes.h"

void OutputDebugStringA(LPCSTR text);

// Receives every OutputDebugStringA text; null (the default) discards them. Returns the
// previous sink.
using DebugOutputSink = void (*)(const char* text);
DebugOutputSink setDebugOutputSink(DebugOutputSink sink);
