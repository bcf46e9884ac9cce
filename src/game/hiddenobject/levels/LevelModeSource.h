#pragma once
#include <string>

// The mode of the level being played, as the level's panels ask it: exactly
// one query is true for a level. The program's chooser of locations answers
// them; until one is installed, the player's stored "CurrentMode" does.
class LevelModeSource {
public:
    virtual ~LevelModeSource() = default;
    virtual bool IsSubmersion() = 0;
    virtual bool IsDiver() = 0;
    virtual bool IsCollector() = 0;
    virtual bool IsGoldRush() = 0;
    // The description of the mode for the information panel.
    virtual std::string GetModeDescription() = 0;
    // The mode's word as the level data gives it, so that a report of a mode
    // none of the queries knows can name it.
    virtual std::string GetModeName() = 0;
};

// The queries in force.
LevelModeSource& GetLevelMode();
// Installs the queries (not owned; they must outlive their use); nullptr puts
// the stored mode back.
void SetLevelMode(LevelModeSource* mode);
