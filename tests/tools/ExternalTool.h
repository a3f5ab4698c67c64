#pragma once
// Running a shell command from a test.

#include <cstdio>
#include <string>

// False when the command could not run or exited non-zero.
inline bool runCommand(const std::string& command, std::string& output) {
  output.clear();
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
  return pclose(pipe) == 0;
}
