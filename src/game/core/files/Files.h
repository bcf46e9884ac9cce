#pragma once
#include "game/core/files/FileAttributesCondition.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The current directory of the process as it was when the program started.
extern const std::string CurrentDirectory;

namespace String {

// The next line of f without its line feed; empty at the end of the file.
// Open text files in text mode: a carriage return is a failed check.
std::string ReadLine(FILE* f);

} // namespace String

// Bare names of the entries that match the search mask and the condition,
// sorted by name. A mask that matches nothing gives an empty list.
std::vector<std::string> GetDirectoryListing(const std::string& mask, FileAttributesCondition condition);

// Resolves "." and ".." parts; a leading backslash is dropped.
std::string CanonicalizePath(std::string path);

// The key form of the texture pack.
std::string SlashesFromBackslashes(std::string path);

// Replaces every bracketed token of text equal to token (brackets included,
// "[locale]") by value and sets changed when anything was replaced; leaves
// changed alone otherwise. Every bracket of text must be paired.
void ReplaceBracketedToken(std::string& text, const std::string& token, const std::string& value, bool& changed);

// The same for several tokens at once, in one pass over text: a value put in
// is never searched for tokens itself, so a value holding brackets stays as
// it is.
void ReplaceBracketedTokens(std::string& text, const std::map<std::string, std::string>& values, bool& changed);
