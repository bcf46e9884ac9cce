#pragma once
#include <cstdint>

// Value types, flags and error codes of the audio layer. The error codes are
// the ones the sound system names in its reports.
namespace bass {

using DWORD = std::uint32_t;
using QWORD = std::uint64_t;
using BOOL = int;
using HSAMPLE = DWORD;
using HSTREAM = DWORD;
using HCHANNEL = DWORD;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

constexpr DWORD MIXING_RATE = 44100;
constexpr int OUTPUT_CHANNELS = 2;

constexpr DWORD BASS_SAMPLE_LOOP = 4;
constexpr DWORD BASS_DATA_FFT512 = 0x80000000u;
constexpr DWORD FFT512_BINS = 256;
constexpr DWORD FFT512_FRAMES = 512;

// Attribute values that leave a setting as it is.
constexpr int KEEP_FREQUENCY = -1;
constexpr int KEEP_VOLUME = -1;
constexpr int KEEP_PAN = -101;
constexpr int MAX_VOLUME = 100;
constexpr int MAX_PAN = 100;

enum ChannelActivity : DWORD {
    BASS_ACTIVE_STOPPED = 0,
    BASS_ACTIVE_PLAYING = 1,
    BASS_ACTIVE_PAUSED = 3,
};

enum ErrorCode : int {
    BASS_OK = 0,
    BASS_ERROR_MEM = 1,
    BASS_ERROR_FILEOPEN = 2,
    BASS_ERROR_DRIVER = 3,
    BASS_ERROR_BUFLOST = 4,
    BASS_ERROR_HANDLE = 5,
    BASS_ERROR_FORMAT = 6,
    BASS_ERROR_POSITION = 7,
    BASS_ERROR_INIT = 8,
    BASS_ERROR_ALREADY = 14,
    BASS_ERROR_NOCHAN = 18,
    BASS_ERROR_ILLPARAM = 20,
    BASS_ERROR_NO3D = 21,
    BASS_ERROR_DEVICE = 23,
    BASS_ERROR_NOPLAY = 24,
    BASS_ERROR_NOTAVAIL = 37,
    BASS_ERROR_UNKNOWN = -1,
};

// What BASS_SampleGetInfo tells of a sample; length in bytes of 16-bit samples.
struct BASS_SAMPLE {
    DWORD freq;
    DWORD volume;
    int pan;
    DWORD flags;
    DWORD length;
    DWORD max;
};

} // namespace bass
