#pragma once
#include "game/storage/store/PermanentStorage.h"

#include <string>

// The persona messages a level tries by itself and the window about hints,
// marked as seen (or not yet seen) by the active player.
inline void SeeTutorials(bool seen)
{
    for (const char* name : {"ispy_submersion", "ispy_submersion_hint", "ispy_timer", "ispy_hints", "ispy_hints2",
                             "ispy_collector", "ispy_diver_intro", "ispy_goldrush"})
        PermanentStorage::SetLocalBool(std::string("Shown message [") + name + "]", seen);
    PermanentStorage::SetLocalBool("Shown hint about hint", seen);
}

// The gameplay constants of the tutorials: the submersion hint after 20 s of
// play without a hit, the clock's message after 40 s, the seahorses' after
// 30 s and (later stages) 50 s without a find.
inline std::string TutorialConstants()
{
    return "<Variable name=\"NotFoundHintTime\" type=\"float\" value=\"20\"/>"
           "<Variable name=\"TutorialTimerTime\" type=\"float\" value=\"40\"/>"
           "<Variable name=\"TutorialHorsesNoHitsTime\" type=\"float\" value=\"30\"/>"
           "<Variable name=\"TutorialHorsesNoHitsTime2\" type=\"float\" value=\"50\"/>";
}
