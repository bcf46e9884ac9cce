/*
 * Expands the "#name#" marks in a line with values from PermanentStorage and copies the other text
 * through.
 */
#include "game/movies/dialogs/SubstitutePlayerStrings.h"

#include "game/storage/store/PermanentStorage.h"

namespace {

const char PLACEHOLDER_MARK = '#';

} // namespace

std::string SubstitutePlayerStrings(const std::string& line)
{
    std::string result;
    std::string::size_type pos = 0;
    while (pos < line.size()) {
        std::string::size_type open = line.find(PLACEHOLDER_MARK, pos);
        std::string::size_type close = open == std::string::npos ? open : line.find(PLACEHOLDER_MARK, open + 1);
        // This also holds when no mark was found at all, since close then takes npos from open.
        if (close == std::string::npos) {
            result.append(line, pos, std::string::npos);
            break;
        }
        result.append(line, pos, open - pos);
        if (close == open + 1)
            result.append(2, PLACEHOLDER_MARK);
        else
            result += PermanentStorage::GetLocalString(line.substr(open + 1, close - open - 1));
        // In "a#b#c#" the value of b replaces "#b#", and the next pass copies "c#" as text.
        pos = close + 1;
    }
    return result;
}
