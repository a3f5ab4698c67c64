#pragma once
// The picture size of a scene bench: "--size=WxH" among the program's arguments, taken out of
// them before the benchmark library reads them; 640 x 360 without it. A size that does not read
// WxH (each at least 2) ends the program.

#include <cstdio>
#include <cstdlib>
#include <cstring>

inline void takeBenchSize(int& argc, char** argv, int& width, int& height) {
  width = 640;
  height = 360;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--size=", 7) != 0) continue;
    if (std::sscanf(argv[i] + 7, "%dx%d", &width, &height) != 2 || width < 2 || height < 2) {
      std::fprintf(stderr, "%s: --size needs WxH, each at least 2\n", argv[0]);
      std::exit(2);
    }
    for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
    --argc;
    return;
  }
}
