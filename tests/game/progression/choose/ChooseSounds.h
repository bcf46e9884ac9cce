#pragma once
#include <string>
#include <vector>

// The book's samples and a music track as tones on the capture sink, apart
// from the picture tests' headers: the sound layer's names clash with the
// JPEG library's.
namespace choosesounds {

// "mouse_over_book", "click_book", "book_fly_out", "blocked_book",
// "book_fly_in", "break_book_lock", loaded anew for the test.
void Load();
// The samples that sounded since the last call.
std::vector<std::string> Heard();
// Loops the music at a fixed volume with no lowering in force.
void StartMusic();
void StopMusic();
// The music's volume (0..100) heard over the next step of the sound system.
double MusicStep(float dt);
// The volume the music plays at.
int MusicVolume();
// The music's lowering: ended at once, and the seconds it has left.
void EndLowVolume();
float LowVolumeTimeLeft();

} // namespace choosesounds
