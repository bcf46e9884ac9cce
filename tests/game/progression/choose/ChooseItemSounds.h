#pragma once
#include <string>
#include <vector>

// The samples of the book, the cups and the cassette as tones on the capture
// sink, apart from the picture tests' headers: the sound layer's names clash
// with the JPEG library's.
namespace itemsounds {

// The book's samples, "cup_fly", "cup_click", "over_cassete",
// "cassete_fly_in", "rools" and "cassete_fly_out", loaded anew for the test.
void Load();
// The samples that sounded since the last call.
std::vector<std::string> Heard();

} // namespace itemsounds
