#pragma once
#include <string>

// Keyboard shortcuts of the screens. The screen files name keys by the
// Windows constant names ("VK_ESCAPE", "VK_F1"); the codes are the ones that
// key-down events carry.
class KeyListeningControl {
public:
    // The virtual-key code of the name (exact letter case); a name outside
    // the table is a failed check.
    static int GetKeyCode(const std::string& image);
};
