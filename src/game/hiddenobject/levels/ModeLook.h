#pragma once
#include <string>

// What the level's panels show of a mode: its title (a string resource), its
// large and small icons, and the game constant of seconds left at which the
// clock starts its warning.
struct ModeLook {
    const char* title;
    const char* icon;
    const char* iconSmall;
    const char* timeIsOut;
};

// The look of the current mode, asked in the order collector, diver, gold
// rush, submersion; a failed check "false" and nullptr when no query is true.
const ModeLook* CurrentModeLook();

// The level's clock runs against its limit: always in gold rush, otherwise
// unless the player chose the relaxed mode.
bool IsTimedLevel();

// A quick find earns a speed bonus only in a relaxed classic search or dive:
// the statistics pay a timed level a time or mega bonus instead, so only these
// levels show a speed bonus at all.
bool PaysSpeedBonus();
