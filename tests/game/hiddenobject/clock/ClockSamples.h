#pragma once

// Loads the clock's samples into the sound system (as tones on the capture
// sink), for the tests that run the clock without listening. Apart from the
// picture tests' headers: the sound layer's names clash with the JPEG library's.
void LoadClockSamples();
