#pragma once
// The audio layer's log lines, on the standard error stream after "audio: ".

void bassLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
