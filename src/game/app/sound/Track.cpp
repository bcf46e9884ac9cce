/*
 * Starts and stops a BASS stream; a second Play fails its check until Stop clears isPlaying.
 */
#include "game/app/sound/Track.h"

#include "game/core/failure/Assert.h"
#include "platform/bass/Bass.h"

using namespace bass;

namespace Sound {

void Track::Play()
{
    ASSERT(!isPlaying);
    isPlaying = true;
    if (loop)
        ASSERT(BASS_StreamPlay(handle, TRUE, BASS_SAMPLE_LOOP));
    else
        ASSERT(BASS_StreamPlay(handle, TRUE, 0));
    // Restores the channel volume that Stop set to 0; -1 and -101 leave frequency and pan
    // unchanged.
    ASSERT(BASS_ChannelSetAttributes(handle, -1, volume, -101));
}

void Track::Stop()
{
    ASSERT(BASS_ChannelSetAttributes(handle, -1, 0, -101));
    ASSERT(BASS_ChannelStop(handle));
    isPlaying = false;
}

} // namespace Sound
