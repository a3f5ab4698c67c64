#pragma once
// Diagnostics of the device layer: one line on the standard error stream, like a debug layer's
// message. Calls that fail also return their failure code.

void glLayerLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
