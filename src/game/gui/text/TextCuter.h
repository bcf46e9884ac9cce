#pragma once
#include <string>
#include <vector>

// Cuts plain text into lines for the panels that show wrapped text.
namespace TextCuter {

// How a word wider than a line is laid out.
enum class LongWords {
    // Broken between characters into lines that fit.
    BROKEN,
    // Alone on its line, overflowing it: for a caller that scales the lines down to fit.
    WHOLE,
};

// Appends the lines of text to lines (which it does not clear). A text with a
// '|' is split at every '|', empty pieces included, without measuring.
// Otherwise it is wrapped at blanks so that each line is narrower than
// maxWidth in the unscaled font: every word after the first keeps the blank
// before it inside its line, and "#...#" placeholders stay whole. A word wider
// than maxWidth starts a line; broken, its last piece is open to the next
// words, and only a placeholder or a single character wider than maxWidth
// still overflows its line.
void CutText(int maxWidth, std::string fontName, std::string text, std::vector<std::string>& lines,
             LongWords longWords = LongWords::BROKEN);

// The text as it fits in maxWidth of the unscaled font: whole when it fits,
// otherwise its longest head (whole characters, no blank at its end) that
// fits with an ellipsis after it; just the ellipsis when not even that fits.
std::string Shortened(int maxWidth, const std::string& fontName, const std::string& text);

// The longest head of text (whole characters, no blank at its end) that fits
// in maxWidth with an ellipsis after it, the ellipsis always added: for a text
// that goes on past what is shown.
std::string Ellipsized(int maxWidth, const std::string& fontName, const std::string& text);

} // namespace TextCuter
