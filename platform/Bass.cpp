/*
 * Implements the audio interface on top of SDL, with one State shared by the API calls and the
 * audio callback. BASS_Init opens the device, BASS_SampleLoad decodes a file into shared PCM,
 * BASS_SampleGetChannel makes a channel on it and BASS_ChannelPlay starts it. From then on
 * mixBlock, on SDL's audio thread, sums the channels into each block, so API calls that touch
 * channels hold a DeviceLock. Without a device nothing is mixed and positions follow the clock.
 * Results go through fail or succeed, which also set the calling thread's error code.
 */
#include "platform/Bass.h"

#include "platform/BassChannel.h"
#include "platform/BassDecoder.h"
#include "platform/BassLog.h"
#include "platform/BassTestSeam.h"
#include "platform/SdlSubsystems.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace {

constexpr int kOutputChannels = 2;
constexpr Uint16 kBlockFrames = 1024;
constexpr QWORD kPositionError = static_cast<QWORD>(-1);

// A loaded sample and the channels made from it. The PCM is shared with those channels, and max
// limits how many of them exist at once.
struct Sample {
  std::shared_ptr<const BassPcm> pcm;
  DWORD max;
  std::vector<HCHANNEL> channels;  // oldest first
};

// Library state that lasts from one BASS_Init to the next. The audio thread reads channels and
// uses mix; samples and pins are touched by API calls alone.
struct State {
  bool initialised = false;
  // Used both to open the device and to decode samples, so the PCM needs no resampling when it is
  // mixed.
  DWORD rate = 44100;
  SDL_AudioDeviceID device = 0;  // 0: the "no sound" device, clock only
  // Delay between mixing a frame and hearing it. A device block of 1024 frames gives 2048, about
  // 46 ms at 44100 Hz.
  std::int64_t latencyFrames = 0;
  std::vector<std::int32_t> mix;
  // Samples and channels draw from the same counter. It starts at 1 because 0 reports failure, and
  // BASS_Free does not reset it, so handles from before a restart are not handed out again
  // straight away.
  DWORD nextHandle = 1;
  std::map<HSAMPLE, Sample> samples;
  std::map<HCHANNEL, BassChannel> channels;
  // Positions in seconds reported in place of the real one; the mixing does not look at them.
  std::map<HCHANNEL, double> pins;
  std::optional<double> pinForAll;
};

// Never destroyed: the audio thread may still be running while the process exits.
State& state() {
  static State* instance = new State;
  return *instance;
}

thread_local int lastError = BASS_OK;

// Records the code and hands back the caller's failure value, so that an error exit is a single
// return statement.
template <typename T>
T fail(int code, T result) {
  lastError = code;
  return result;
}

// Clears the code left by an earlier failure, so BASS_ErrorGetCode does not report a stale one.
template <typename T>
T succeed(T result) {
  lastError = BASS_OK;
  return result;
}

// A steady clock, so changes to the system time cannot make a playing position jump.
std::int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Holds the audio thread off while the main thread touches channels.
class DeviceLock {
public:
  DeviceLock() : device_(state().device) {
    // Device 0 has no audio thread, so there is nothing to hold off. The id is copied so that the
    // destructor unlocks the same device.
    if (device_) SDL_LockAudioDevice(device_);
  }
  ~DeviceLock() {
    if (device_) SDL_UnlockAudioDevice(device_);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

private:
  SDL_AudioDeviceID device_;
};

void SDLCALL mixBlock(void* userdata, Uint8* stream, int length) {
  State& s = *static_cast<State*>(userdata);
  // A frame is two 16-bit samples, so 4096 bytes make 1024 frames.
  const std::size_t frames = static_cast<std::size_t>(length) / (kOutputChannels * sizeof(std::int16_t));
  // Channels add to this buffer, so it must start at zero. The capacity reserved in openOutput
  // keeps the audio thread from allocating for blocks of the usual size.
  s.mix.assign(frames * kOutputChannels, 0);
  const std::int64_t now = nowNs();
  for (auto& [handle, channel] : s.channels) channel.mixInto(s.mix.data(), frames, kOutputChannels, now);
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  // The sum is kept in 32 bits and limited only here: two channels at 30000 add up to 60000, which
  // is written as 32767 and does not wrap.
  for (std::size_t i = 0; i < s.mix.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(s.mix[i], -32768, 32767));
}

// Opens the default output device, or explains why there is none.
SDL_AudioDeviceID openOutput(State& s, const char*& reason) {
  if (initSdlSubsystems(SDL_INIT_AUDIO) != 0) {
    reason = SDL_GetError();
    return 0;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  // The dummy driver is treated as no device, so that positions follow the clock. This exit and
  // the one below give the audio subsystem back; after a success BASS_Free does that.
  if (driver && std::strcmp(driver, "dummy") == 0) {
    reason = "the dummy driver plays nothing";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(s.rate);
  want.format = AUDIO_S16SYS;
  want.channels = kOutputChannels;
  want.samples = kBlockFrames;
  want.callback = mixBlock;
  want.userdata = &s;
  SDL_AudioSpec have{};
  // With no changes allowed, SDL converts for hardware that differs, so mixBlock can count on
  // 16-bit stereo at s.rate. The device opens paused, and no callback runs until BASS_Init has
  // stored its id.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  // The block just mixed waits behind the one the device is playing.
  s.latencyFrames = 2 * static_cast<std::int64_t>(have.samples);
  s.mix.reserve(static_cast<std::size_t>(have.samples) * kOutputChannels);
  return device;
}

// Reads `length` bytes (0: all) from `offset`; on failure returns the reason.
const char* readFileBytes(const char* path, QWORD offset, DWORD length, std::vector<std::uint8_t>& bytes) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), std::fclose);
  if (!file) return std::strerror(errno);
  if (fseeko(file.get(), 0, SEEK_END) != 0) return std::strerror(errno);
  const off_t size = ftello(file.get());
  if (size < 0) return std::strerror(errno);
  if (static_cast<QWORD>(size) < offset) return "offset past the end of the file";
  const QWORD available = static_cast<QWORD>(size) - offset;
  // For a file of 1000 bytes and offset 200, a length of 0 or 900 reads 800 bytes and a length of
  // 100 reads 100. An offset equal to the size yields no bytes and no error.
  const QWORD count = length == 0 ? available : std::min<QWORD>(length, available);
  if (count > std::numeric_limits<std::size_t>::max() / 2) return "file too large";
  bytes.resize(static_cast<std::size_t>(count));
  if (fseeko(file.get(), static_cast<off_t>(offset), SEEK_SET) != 0) return std::strerror(errno);
  if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return "read failed";
  return nullptr;
}

// Callers hold a DeviceLock while they use the result. The pointer stays good until that channel
// is erased, since map nodes do not move.
BassChannel* findChannel(DWORD handle) {
  auto found = state().channels.find(handle);
  return found == state().channels.end() ? nullptr : &found->second;
}

}  // namespace

BOOL BASS_Init(int device, DWORD freq, DWORD /*flags*/, HWND /*win*/, const void* /*dsguid*/) {
  State& s = state();
  if (s.initialised) return fail(BASS_ERROR_ALREADY, FALSE);
  if (device < -1 || device > 1) return fail(BASS_ERROR_DEVICE, FALSE);
  if (freq == 0 || freq > 384000) return fail(BASS_ERROR_ILLPARAM, FALSE);
  s.rate = freq;
  s.device = 0;
  // BASS_Free leaves the old latency in place, so it is cleared for a run without a device.
  s.latencyFrames = 0;
  if (device != 0) {
    const char* reason = "";
    s.device = openOutput(s, reason);
    // A device that cannot be opened is logged and does not fail the call.
    if (s.device == 0) bassLog("no output device (%s): the music position follows the clock", reason);
    else SDL_PauseAudioDevice(s.device, 0);
  }
  s.initialised = true;
  return succeed(TRUE);
}

BOOL BASS_Free() {
  State& s = state();
  if (!s.initialised) return fail(BASS_ERROR_INIT, FALSE);
  if (s.device) {
    SDL_CloseAudioDevice(s.device);  // waits for the audio thread
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // No callback can run once the device is closed, so the maps are emptied without a DeviceLock.
  s.device = 0;
  s.channels.clear();
  s.samples.clear();
  s.pins.clear();
  s.pinForAll.reset();
  s.initialised = false;
  return succeed(TRUE);
}

HSAMPLE BASS_SampleLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD max, DWORD flags) {
  State& s = state();
  if (!s.initialised) return fail(BASS_ERROR_INIT, HSAMPLE{0});
  // A length of 0 means "to the end" for a file, but memory has no end to find, so it is refused
  // there.
  if (!file || max < 1 || max > 65535 || (mem && length == 0)) return fail(BASS_ERROR_ILLPARAM, HSAMPLE{0});
  // Rejects a call with any bit besides BASS_SAMPLE_MONO, even when that flag is set as well.
  if (flags & ~BASS_SAMPLE_MONO) {
    bassLog("sample flags 0x%x are not supported", static_cast<unsigned>(flags));
    return fail(BASS_ERROR_NOTAVAIL, HSAMPLE{0});
  }
  const char* name = mem ? "(memory)" : static_cast<const char*>(file);
  BassDecodeResult decoded;
  try {
    std::vector<std::uint8_t> bytes;
    if (mem) {
      const auto* data = static_cast<const std::uint8_t*>(file);  // the offset applies to files only
      bytes.assign(data, data + length);
    } else if (const char* reason = readFileBytes(name, offset, length, bytes)) {
      bassLog("cannot read <%s>: %s", name, reason);
      return fail(BASS_ERROR_FILEOPEN, HSAMPLE{0});
    }
    decoded = bassDecodeMp3(std::move(bytes), (flags & BASS_SAMPLE_MONO) != 0, s.rate, name);
  } catch (const std::bad_alloc&) {
    bassLog("out of memory loading <%s>", name);
    return fail(BASS_ERROR_MEM, HSAMPLE{0});
  }
  if (!decoded.error.empty()) {
    bassLog("cannot decode <%s>: %s", name, decoded.error.c_str());
    return fail(BASS_ERROR_FILEFORM, HSAMPLE{0});
  }
  const HSAMPLE handle = s.nextHandle++;
  // Needs no DeviceLock, because mixBlock walks the channels and not the samples.
  s.samples.emplace(handle, Sample{std::move(decoded.pcm), max, {}});
  return succeed(handle);
}

HCHANNEL BASS_SampleGetChannel(HSAMPLE handle, BOOL onlynew) {
  State& s = state();
  auto found = s.samples.find(handle);
  if (found == s.samples.end()) return fail(BASS_ERROR_HANDLE, HCHANNEL{0});
  Sample& sample = found->second;
  DeviceLock lock;
  if (sample.channels.size() >= sample.max) {
    if (onlynew) return fail(BASS_ERROR_NOCHAN, HCHANNEL{0});
    // Override a channel that is not playing, else the one playing longest.
    auto victim = std::min_element(sample.channels.begin(), sample.channels.end(), [&](HCHANNEL a, HCHANNEL b) {
      const BassChannel& x = s.channels.at(a);
      const BassChannel& y = s.channels.at(b);
      // An idle channel sorts before a playing one, and equals go by the earlier start. On a tie
      // min_element keeps the first, which is the oldest in the list.
      if (x.playing() != y.playing()) return !x.playing();
      return x.playedSinceNs() < y.playedSinceNs();
    });
    // The list entry goes last, because victim points into that list and is read by the two erases
    // before it. Dropping the pin keeps no entry for a handle that is gone.
    s.channels.erase(*victim);
    s.pins.erase(*victim);
    sample.channels.erase(victim);
  }
  const HCHANNEL channel = s.nextHandle++;
  s.channels.emplace(channel, BassChannel(sample.pcm, s.device != 0, s.latencyFrames));
  sample.channels.push_back(channel);
  return succeed(channel);
}

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart) {
  DeviceLock lock;
  BassChannel* channel = findChannel(handle);
  if (!channel) return fail(BASS_ERROR_HANDLE, FALSE);
  channel->play(restart != 0, nowNs());
  return succeed(TRUE);
}

QWORD BASS_ChannelGetPosition(DWORD handle, DWORD mode) {
  State& s = state();
  DeviceLock lock;
  BassChannel* channel = findChannel(handle);
  if (!channel) return fail(BASS_ERROR_HANDLE, kPositionError);
  if (mode != BASS_POS_BYTE) return fail(BASS_ERROR_NOTAVAIL, kPositionError);
  const BassPcm& pcm = channel->pcm();
  std::uint64_t frame;
  const auto pin = s.pins.find(handle);
  // A channel's own pin wins over the one for all channels. A pin of 1.5 s at 44100 Hz is frame
  // 66150, or byte 264600 at 4 bytes per frame; values before the start or past the end are
  // clamped to the sample.
  if (pin != s.pins.end() || s.pinForAll) {
    const double seconds = pin != s.pins.end() ? pin->second : *s.pinForAll;
    const double frames = std::clamp(std::round(seconds * pcm.rate), 0.0, static_cast<double>(pcm.frames()));
    frame = static_cast<std::uint64_t>(frames);
  } else {
    frame = channel->heardFrame(nowNs());
  }
  return succeed(frame * pcm.bytesPerFrame());
}

QWORD BASS_ChannelGetLength(DWORD handle, DWORD mode) {
  DeviceLock lock;
  BassChannel* channel = findChannel(handle);
  if (!channel) return fail(BASS_ERROR_HANDLE, kPositionError);
  if (mode != BASS_POS_BYTE) return fail(BASS_ERROR_NOTAVAIL, kPositionError);
  const BassPcm& pcm = channel->pcm();
  return succeed(static_cast<QWORD>(pcm.frames()) * pcm.bytesPerFrame());
}

double BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos) {
  DeviceLock lock;
  BassChannel* channel = findChannel(handle);
  if (!channel) return fail(BASS_ERROR_HANDLE, -1.0);
  const BassPcm& pcm = channel->pcm();
  // The inverse of the position in bytes: 264600 / (4 * 44100) gives 1.5. Dividing as double keeps
  // the fraction of a second.
  return succeed(static_cast<double>(pos) / static_cast<double>(pcm.bytesPerFrame() * pcm.rate));
}

int BASS_ErrorGetCode() {
  return lastError;
}

void bassTestPinPosition(HCHANNEL channel, double seconds) {
  DeviceLock lock;
  // No channel gets handle 0, which leaves it free to mean all channels.
  if (channel == 0) state().pinForAll = seconds;
  else state().pins[channel] = seconds;
}

void bassTestUnpinPosition(HCHANNEL channel) {
  DeviceLock lock;
  // Removing the common pin leaves the pins of single channels in force.
  if (channel == 0) state().pinForAll.reset();
  else state().pins.erase(channel);
}
