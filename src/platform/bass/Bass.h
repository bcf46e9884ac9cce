#pragma once
#include "platform/bass/BassTypes.h"

#include <cstddef>

// The audio library the sound system plays through: one output at 44100 Hz
// stereo, samples decoded whole from Ogg Vorbis when loaded, music streamed
// from Ogg Vorbis files while it plays. Volumes run 0..100 and pans -100
// (left) .. 100 (right). Every call that fails leaves its reason in
// BASS_ErrorGetCode, kept per thread. The mixer runs on the output's own
// thread; a lock of this layer guards everything the two threads share.
namespace bass {

// Device 1, 2, ... in the system's order; null past the last one.
const char* BASS_GetDeviceDescription(DWORD device);
// device -1 picks the first device. The window is not needed here.
BOOL BASS_Init(int device, DWORD frequency, DWORD flags, void* window, const void* classId);
int BASS_ErrorGetCode();
// Frees every sample and stream and closes the output.
BOOL BASS_Free();
// Stops and restarts the whole output; channels keep their places.
BOOL BASS_Pause();
BOOL BASS_Start();

// From a file (memory FALSE, file is the path; offset and length unused) or
// from length bytes at file + offset. max is how many channels of the sample
// may play at once; a play beyond that fails with BASS_ERROR_NOCHAN. A file at
// another rate than the mixing rate is resampled to it. A file that is cut
// short, not Ogg Vorbis, or at a rate no audio file has (OggDecoder's range)
// fails with BASS_ERROR_FORMAT; one that
// cannot be opened with BASS_ERROR_FILEOPEN, and errno tells the system's reason.
HSAMPLE BASS_SampleLoad(BOOL memory, const void* file, DWORD offset, DWORD length, DWORD max, DWORD flags);
BOOL BASS_SampleGetInfo(HSAMPLE sample, BASS_SAMPLE* info);
// A new channel of the sample. frequency -1, volume -1 and pan -101 take the
// sample's defaults; start is a byte offset into the sample.
HCHANNEL BASS_SamplePlayEx(HSAMPLE sample, DWORD start, int frequency, int volume, int pan, BOOL loop);
// Stops every channel of the sample; their handles are invalid afterwards.
BOOL BASS_SampleStop(HSAMPLE sample);

// Opens a stream on an Ogg Vorbis file (or memory, as BASS_SampleLoad; the
// same failures); it decodes while it plays. BASS_SAMPLE_LOOP in flags makes it loop.
HSTREAM BASS_StreamCreateFile(BOOL memory, const void* file, DWORD offset, DWORD length, DWORD flags);
// flush TRUE plays from the start; BASS_SAMPLE_LOOP in flags makes it loop.
BOOL BASS_StreamPlay(HSTREAM stream, BOOL flush, DWORD flags);
// Bytes of the whole stream as 16-bit samples of its file's channels; (QWORD)-1 on failure.
QWORD BASS_StreamGetLength(HSTREAM stream);

// frequency -1, volume -1 and pan -101 leave that attribute as it is. A
// sample channel that has finished playing is gone: BASS_ERROR_HANDLE.
BOOL BASS_ChannelSetAttributes(DWORD channel, int frequency, int volume, int pan);
// A stopped stream stays and can be played again; a stopped sample channel is gone.
BOOL BASS_ChannelStop(DWORD channel);
// BASS_ACTIVE_STOPPED for a handle that is no channel (any more).
DWORD BASS_ChannelIsActive(DWORD channel);
// With BASS_DATA_FFT512: 256 floats of magnitudes of the latest 512 frames the
// channel played (Hann window; a full-scale sine peaks near 1). Answers the
// bytes of channel data taken, or (DWORD)-1: BASS_ERROR_NOPLAY when the
// channel is not playing, BASS_ERROR_HANDLE, BASS_ERROR_ILLPARAM for other kinds of data.
DWORD BASS_ChannelGetData(DWORD channel, void* buffer, DWORD length);
// Negative when the handle is no channel.
float BASS_ChannelBytes2Seconds(DWORD channel, QWORD bytes);

// The names of the error codes the sound system reports; null for other codes.
const char* ErrorCodeName(int code);

// Capture sink: while it is on, the one device is a sink that BASS_Init opens
// without touching the system's audio, and nothing plays until the caller pulls
// the mix with PullMix. Tests, tools and benchmarks read the output this way.
// Switch it only while the layer is not initialised.
void SetCaptureSink(bool on);
// Mixes the next frames into out (interleaved left, right; -1..1) and answers
// how many were mixed: 0 when the sink is not open. While paused it gives silence.
DWORD PullMix(float* out, DWORD frames);
// The memory the loaded samples' decoded sound takes: 0 while not initialised.
std::size_t SampleMemoryBytes();

} // namespace bass
