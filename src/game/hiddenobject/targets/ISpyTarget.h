#pragma once
#include "game/core/objects/Interface.h"

#include <string>

// One thing on a level's list of targets: a group of items, how many of them
// are still hidden, and the text the targets panel shows for it.
struct ISpyTarget : public Interface {
    ISpyTarget(const std::string& group, int restItems, const std::string& name)
        : group(group), restItems(restItems), name(name)
    {
    }
    ~ISpyTarget() noexcept(false) override {}

    std::string group;
    // Never below 0.
    int restItems;
    // Empty once nothing is left.
    std::string name;
};
