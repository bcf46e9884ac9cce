#pragma once
#include <string>
#include <vector>

// Cuts plain text into lines for the panels that show wrapped text.
namespace TextCuter {

// Appends the lines of text to lines (which it does not clear). A text with a
// '|' is split at every '|', empty pieces included, without measuring.
// Otherwise it is wrapped at blanks so that each line is narrower than
// maxWidth in the unscaled font: every word after the first keeps the blank
// before it inside its line, "#...#" placeholders stay whole, and a word wider
// than maxWidth stands alone on its own line, overflowing it.
void CutText(int maxWidth, std::string fontName, std::string text, std::vector<std::string>& lines);

// The text as it fits in maxWidth of the unscaled font: whole when it fits,
// otherwise its longest head (whole characters, no blank at its end) that
// fits with an ellipsis after it; just the ellipsis when not even that fits.
std::string Shortened(int maxWidth, const std::string& fontName, const std::string& text);

} // namespace TextCuter
