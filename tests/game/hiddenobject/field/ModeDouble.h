#pragma once
#include "game/hiddenobject/levels/LevelModeSource.h"

#include <string>

// The level's mode as a test sets it: one of "submersion", "diver",
// "collector", "goldrush", or anything else for none. Installed while it lives.
class ModeDouble : public LevelModeSource {
public:
    explicit ModeDouble(const std::string& mode = "submersion") : mode(mode) { SetLevelMode(this); }
    ~ModeDouble() override { SetLevelMode(nullptr); }
    ModeDouble(const ModeDouble&) = delete;
    ModeDouble& operator=(const ModeDouble&) = delete;

    bool IsSubmersion() override { return mode == "submersion"; }
    bool IsDiver() override { return mode == "diver"; }
    bool IsCollector() override { return mode == "collector"; }
    bool IsGoldRush() override { return mode == "goldrush"; }
    std::string GetModeDescription() override { return description; }
    std::string GetModeName() override { return mode; }

    std::string mode;
    std::string description;
};
