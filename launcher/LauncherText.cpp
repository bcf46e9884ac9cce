#include "launcher/LauncherText.h"

namespace launcher {

std::string ToLowerAscii(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

std::string NamesListed(const std::vector<std::string>& names, std::size_t atMost)
{
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < atMost; ++i)
        text += (i ? ", " : "") + names[i];
    if (names.size() > atMost)
        text += " and " + std::to_string(names.size() - atMost) + " more";
    return text;
}

} // namespace launcher
