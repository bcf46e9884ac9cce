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

} // namespace TextCuter
