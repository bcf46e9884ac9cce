#pragma once
#include <string>
#include <vector>

// Appends the pieces of text between delimiters to pieces. Leading delimiters
// and runs of them count as one; a single delimiter at the very end leaves a
// final empty piece (an explicit empty last line), two or more leave none.
void SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& pieces);
