#pragma once
// The demo's script: one event per line, start and end in seconds and the name to the end of
// the line. An event whose end equals its start is instant.

extern const char timelineScript[];
