#pragma once
// The audio library's interface, for the subset the production calls: a default output
// device, samples decoded from MP3 files, one channel per playback, and the playing
// position. Errors are reported through BASS_ErrorGetCode, per calling thread.

#include "platform/WinTypes.h"

using HSAMPLE = DWORD;
using HCHANNEL = DWORD;

// BASS_SampleLoad flags
constexpr DWORD BASS_SAMPLE_MONO = 2;

// BASS_ChannelGetPosition modes
constexpr DWORD BASS_POS_BYTE = 0;

// Error codes
constexpr int BASS_OK = 0;
constexpr int BASS_ERROR_MEM = 1;
constexpr int BASS_ERROR_FILEOPEN = 2;
constexpr int BASS_ERROR_HANDLE = 5;
constexpr int BASS_ERROR_INIT = 8;
constexpr int BASS_ERROR_ALREADY = 14;
constexpr int BASS_ERROR_NOCHAN = 18;
constexpr int BASS_ERROR_ILLPARAM = 20;
constexpr int BASS_ERROR_DEVICE = 23;
constexpr int BASS_ERROR_NOTAVAIL = 37;
constexpr int BASS_ERROR_FILEFORM = 41;

// device -1 opens the default output device, 0 the "no sound" device on which channels play
// silently in real time. When no output device can be opened, -1 falls back to "no sound".
BOOL BASS_Init(int device, DWORD freq, DWORD flags, HWND win, const void* dsguid);
// Stops playback, frees every sample and channel and closes the device.
BOOL BASS_Free();
// Decodes the MP3 into 16-bit samples at the output rate; BASS_SAMPLE_MONO mixes it down to
// one channel. The length and the first block are decoded before it returns, the rest while
// it plays. With mem FALSE, file is a path read from offset for length bytes (0: to the end);
// with mem TRUE, file points to length bytes in memory, copied.
HSAMPLE BASS_SampleLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD max, DWORD flags);
HCHANNEL BASS_SampleGetChannel(HSAMPLE handle, BOOL onlynew);
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);
// The position being heard, in bytes of the sample's data; (QWORD)-1 on error.
QWORD BASS_ChannelGetPosition(DWORD handle, DWORD mode);
// The length of the channel's sample, in bytes of its data; (QWORD)-1 on error.
QWORD BASS_ChannelGetLength(DWORD handle, DWORD mode);
// Negative on error.
double BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos);
int BASS_ErrorGetCode();
