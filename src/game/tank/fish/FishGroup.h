#pragma once
#include "game/tank/fish/GroupPathPoint.h"

#include <string>

class FishScene;
class FishStates;
class FishWay;

// Fish of one kind swimming together along one shared path, each member
// offset to its own side of it. The fish that forms the group draws the path,
// names a player variable after it and offers the path to every free fish of
// its kind; each member keeps one of these for its part of the path. The
// group's float variable carries the pace of its first member; the int
// variable of the same name + "Amount" counts the members still on the path.
class FishGroup {
public:
    // Destinations of a group path, the start point first.
    static constexpr int PATH_LENGTH = 10;
    static constexpr const char* COUNT_SUFFIX = "Amount";

    // How many accepted members make a group.
    enum class Quorum {
        // Two, and three only on the rarest draw.
        SCHOOL,
        // Three about seven times in ten, else two.
        FOLLOWERS,
    };

    // Forms a group of the former's kind (its template name before
    // "ControlTemplate") along a new path; true when enough members accepted.
    static bool Create(const FishWay& former, FishScene& scene, const std::string& templateName, float minSpeed,
                       Quorum quorum);

    // Takes the member's side of the path; false when the fish is busy (state
    // above 5). The path is taken over on the next TakePath.
    bool Join(FishWay& way, FishStates& states, const GroupPath& path, int memberIndex, const std::string& groupName);
    // Starts a joined path: true when one was waiting.
    bool TakePath(FishWay& way, FishStates& states);
    // The member has reached the end of the path (or is saved): it no longer
    // counts, and the last one out removes the group's variables.
    static void Leave(FishWay& way);
    // Leaves the path early; the caller gives the fish back its earlier state.
    void Ungroup(FishWay& way);

private:
    GroupPath _waiting;
};
