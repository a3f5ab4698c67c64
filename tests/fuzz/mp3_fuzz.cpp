// The music load on arbitrary files: a whole sample decoded from the file, stereo and mono, a
// channel of it and its position and length, on the silent device.

#include "FuzzInput.h"

#include "platform/Bass.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Each input on a fresh library, which frees its samples again.
  if (!BASS_Init(0, 44100, 0, nullptr, nullptr)) std::abort();
  const std::string& path = fuzzScratchPath("mp3");
  fuzzWritePath(path, data, size);
  for (const DWORD flags : {DWORD{0}, BASS_SAMPLE_MONO}) {
    const HSAMPLE sample = BASS_SampleLoad(FALSE, path.c_str(), 0, 0, 1, flags);
    if (!sample) continue;
    const HCHANNEL channel = BASS_SampleGetChannel(sample, FALSE);
    const QWORD length = BASS_ChannelGetLength(channel, BASS_POS_BYTE);
    if (BASS_ChannelGetPosition(channel, BASS_POS_BYTE) > length) __builtin_trap();
    BASS_ChannelBytes2Seconds(channel, length);
  }
  BASS_Free();
  return 0;
}
