// Synthesises the production's music track and writes it as an MP3 file.
// Usage: musicgen <output.mp3>

#include "tools/musicgen/Arrangement.h"
#include "tools/musicgen/Mp3Encoder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

// Writes through a temporary file beside the target and renames it into place, so that a
// reader never sees a half-written track.
bool writeAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  if (error) {
    std::fprintf(stderr, "musicgen: cannot create %s: %s\n", path.parent_path().c_str(), error.message().c_str());
    return false;
  }
  std::filesystem::path temporary = path;
  temporary += ".tmp" + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "musicgen: cannot write %s\n", temporary.c_str());
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::fprintf(stderr, "musicgen: cannot rename %s: %s\n", temporary.c_str(), error.message().c_str());
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: musicgen <output.mp3>\n");
    return 2;
  }
  const musicgen::Signal track = musicgen::renderTrack();
  const musicgen::Mp3Result mp3 = musicgen::encodeMp3(track, 160);
  if (!mp3.error.empty()) {
    std::fprintf(stderr, "musicgen: %s\n", mp3.error.c_str());
    return 1;
  }
  return writeAtomically(argv[1], mp3.bytes) ? 0 : 1;
}
