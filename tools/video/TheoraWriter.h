#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace clipenc {

// One picture of a clip: width x height pixels of red, green, blue bytes,
// the top row first.
struct RgbFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// Converts a colour to the Y, U, V bytes whose conversion back by the
// program's tables (red = Y + 1.731 V', green = Y - 0.336 U' - 0.698 V',
// blue = Y + 1.732 U', with U' = U - 128 and V' = V - 128) gives the colour,
// within rounding, where it can.
void RgbToYuv(int red, int green, int blue, int& y, int& u, int& v);

// How the picture lies in the encoded frame: its chroma resolution, and
// where its top left corner stands (the frame grows to hold it). Other
// encoders than ours write all of these.
struct ClipLayout {
    enum Chroma { CHROMA_420, CHROMA_422, CHROMA_444 };
    Chroma chroma = CHROMA_420;
    int left = 0;
    int top = 0;
};

// Encodes the frames, all of one size, as an Ogg Theora file held in a string,
// at fpsNumerator / fpsDenominator frames a second and the best quality.
// Empty when there are no frames or the encoder refuses the settings.
std::string EncodeOggTheora(const std::vector<RgbFrame>& frames, int fpsNumerator, int fpsDenominator,
                            const ClipLayout& layout = ClipLayout());

} // namespace clipenc
