#pragma once
// The console: on Linux the process's controlling terminal. "CONOUT$" names its output.

#include "platform/WinTypes.h"

#include <cstdio>

using errno_t = int;

// Succeeds when the process has a terminal to write to.
BOOL AllocConsole();

// The runtime's stream reopening; "CONOUT$" opens the terminal. Without a terminal the stream is
// left as it was and an error is returned, so output is never lost to a closed stream.
errno_t freopen_s(std::FILE** result, const char* path, const char* mode, std::FILE* stream);
