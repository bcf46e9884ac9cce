/*
 * Scans from piece to piece with a pair of searches: the first delimiter after start ends a piece,
 * and the first other character after that starts the next one.
 */
#include "game/movies/resources/SplitString.h"

void SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& pieces)
{
    std::string::size_type start = text.find_first_not_of(delimiters);
    if (start == std::string::npos)
        return;
    for (;;) {
        std::string::size_type end = text.find_first_of(delimiters, start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            return;
        }
        pieces.push_back(text.substr(start, end - start));
        // For a||b| split at | this finds b at 3, then nothing after b, which adds the empty
        // piece.
        std::string::size_type next = text.find_first_not_of(delimiters, end + 1);
        if (next == std::string::npos) {
            // One delimiter at the very end still opens an empty last piece.
            if (end + 1 == text.size())
                pieces.push_back(std::string());
            return;
        }
        start = next;
    }
}
