#pragma once
// Turns the HLSL front end's log into compiler diagnostics, one per line:
// "source(line,col): error: message" or "...: warning: message". Messages without a place
// read "source: error: message"; the front end's summary lines are dropped.

#include <string>
#include <string_view>

std::string formatHlslDiagnostics(std::string_view log, std::string_view mainSource);
