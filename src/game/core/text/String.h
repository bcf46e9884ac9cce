#pragma once
#include "game/core/failure/Assert.h"

#include <cstring>
#include <string>

namespace String {

// When text starts with head, removes head from its front and answers true;
// otherwise leaves text as it was. An empty head always matches.
inline bool IsHeadCut(std::string& text, const char* head)
{
    ASSERT(head != NULL);
    if (head == NULL)
        return false;
    std::size_t length = std::strlen(head);
    if (text.compare(0, length, head) != 0)
        return false;
    text.erase(0, length);
    return true;
}

} // namespace String

// True when every byte is a space, a tab or a line feed (so also for the empty
// text). A carriage return is not blank.
inline bool IsBlank(const std::string& text)
{
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            return false;
    return true;
}

// Only A-Z change; every other byte, whatever its code page, stays as it is.
inline std::string ToLowerAscii(std::string text)
{
    for (char& c : text)
        if ('A' <= c && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}
