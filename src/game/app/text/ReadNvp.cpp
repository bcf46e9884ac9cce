/*
 * Splits a settings line by scanning forward once, giving up as soon as a part is missing.
 */
#include "game/app/text/ReadNvp.h"

namespace utils {

namespace {

bool IsNameCharacter(char c)
{
    return ('A' <= c && c <= 'Z') || ('a' <= c && c <= 'z') || ('0' <= c && c <= '9') || c == '_';
}

} // namespace

bool ReadNvp(const std::string& line, std::string& name, std::string& value)
{
    std::size_t nameStart = 0;
    while (nameStart < line.size() && !IsNameCharacter(line[nameStart]))
        ++nameStart;
    if (nameStart == line.size())
        return false;
    std::size_t nameEnd = nameStart;
    while (nameEnd < line.size() && IsNameCharacter(line[nameEnd]))
        ++nameEnd;
    // The name reaches the end of the line, so no "=" can follow.
    if (nameEnd == line.size())
        return false;
    std::size_t equals = line.find('=', nameEnd);
    if (equals == std::string::npos)
        return false;
    std::size_t valueStart = line.find_first_not_of(" =", equals + 1);
    if (valueStart == std::string::npos)
        return false;
    // The outputs are written only now, so a failed call leaves both untouched. "my key == 3 "
    // gives "my" and "3 ", trailing blank kept.
    name = line.substr(nameStart, nameEnd - nameStart);
    value = line.substr(valueStart);
    return !value.empty();
}

} // namespace utils
