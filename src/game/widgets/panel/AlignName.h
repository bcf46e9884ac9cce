#pragma once
#include <string>

namespace AlignName {

// The render device's alignment for "left" (0), "right" (1) or "center" (2);
// false for any other name, leaving align as it was.
inline bool Parse(const std::string& name, int& align)
{
    static const char* const NAMES[] = {"left", "right", "center"};
    for (int i = 0; i < 3; ++i) {
        if (name == NAMES[i]) {
            align = i;
            return true;
        }
    }
    return false;
}

} // namespace AlignName
