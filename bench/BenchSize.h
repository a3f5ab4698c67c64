#pragma once
// The picture size of a scene benchmark, --size=WxH, taken out of the arguments before the
// benchmark library reads them; a size that does not read WxH (at least 2 x 2) ends the program.

#include <cstdio>
#include <cstdlib>
#include <cstring>

inline void takeSizeArgument(int& argc, char** argv, int& width, int& height) {
  constexpr const char* kFlag = "--size=";
  const std::size_t flagLength = std::strlen(kFlag);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kFlag, flagLength) != 0) continue;
    if (std::sscanf(argv[i] + flagLength, "%dx%d", &width, &height) != 2 || width < 2 || height < 2) {
      std::fprintf(stderr, "%s: --size needs WxH\n", argv[0]);
      std::exit(2);
    }
    for (int j = i; j < argc - 1; ++j) argv[j] = argv[j + 1];
    --argc;
    return;
  }
}
