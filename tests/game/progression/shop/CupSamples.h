#pragma once

// Loads the award's star and cup samples into the sound system (as tones on
// the capture sink), for the tests that run an award through its sound
// without listening. Apart from the picture tests' headers: the sound
// layer's names clash with the JPEG library's.
void LoadCupSamples();
