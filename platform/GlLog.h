#pragma once
// Diagnostics of the device layer: one line on the standard error stream, like a debug layer's
// message. Calls that fail also return their failure code.

void glLayerLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The current context's driver messages (all but notifications and remarks on portability to
// OpenGL ES) into the layer's log, each as it is raised.
void logDriverMessages();

// After a call that allocates: whether the driver ran out of memory for it (logged, naming the
// call). Takes every error the driver has pending.
bool glOutOfMemory(const char* call);
