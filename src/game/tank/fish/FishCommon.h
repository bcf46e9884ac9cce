#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/geometry/Rect.h"
#include "game/core/curves/SplinePath.h"
#include "game/tank/fish/FishPoint.h"
#include "game/tank/fish/FishStates.h"

#include <memory>
#include <optional>
#include <string>

class FishPace;
class FishTank;
class FlarePosition;
class FishWay;
class LandingNet;
class XmlElement;

// What a fish and its followers do alike: the saved form of their way, the
// release into the tank, the flight in a group, the net's lift, the picture
// scale of a depth and the answers to the tank's common messages.
// A leader and its followers must stay in step here, or a saved school comes
// back torn apart.

// Pictures are drawn smaller the further back the fish swims (slot z).
float FishDepthScale(int z);

// The point prefix + "X", prefix + "Y" of a fish's "fishInfo", taken from the
// picture's top left corner, from the centre of the frame instead.
FPoint ReadFrameCentredPoint(ObjectWeakPointer<XmlElement> info, const std::string& prefix, const Rect& frame);

// A fleeing member of a group path keeps the group's pace, only the first
// member leads the flight at top speed; false outside a group path.
bool FleeInGroup(FishWay& way, const FishStates& states, const FishPace& pace, FlarePosition& acceleration);

// A point element "x", "y", "z"; a slot out of range is clamped into the tank.
FishPoint ReadFishPoint(ObjectWeakPointer<XmlElement> element);
// Adds the point element name to parent and returns it.
ObjectWeakPointer<XmlElement> AddFishPoint(ObjectWeakPointer<XmlElement> parent, const char* name,
                                           const FishPoint& point);

// Readies a fish for saving; false for a sold or leaving fish, which is not saved. A
// group path is not saved either: the member leaves its group and comes back
// swimming.
bool SettleBeforeSaving(FishWay& way, FishStates& states);
// The way in a "state" element: "position", then "currentDest" and "oldDest"
// with their "angle".
void SaveFishWay(const FishWay& way, ObjectWeakPointer<XmlElement> state);
void RestoreFishWay(FishWay& way, ObjectWeakPointer<XmlElement> state);

// A new fish starts low in the middle of the tank and rises to a random point
// left or right of it, fast; returns the height it drops in from.
float ReleaseFishWay(FishWay& way, const FishTank& tank);

// "slow speed" allows this much above the slowest speed.
constexpr float FISH_SLOW_TOLERANCE = 1.0f;

// The tank's messages a fish and its followers answer alike; none for any
// other message.
template <class Fish>
std::optional<bool> AnswerCommonMessage(Fish& fish, const std::string& message)
{
    if (message == "group ready")
        return fish.GetState() < FishStates::GROUP_PATH;
    if (message == "slow speed")
        return fish.GetSpeed() <= fish.GetMinSpeed() + FISH_SLOW_TOLERANCE;
    if (message == "ungroup") {
        fish.Ungroup();
        return false;
    }
    if (message == "stop if study") {
        fish.BreakOff();
        return false;
    }
    if (message == "start sell") {
        fish.RunCommand("start_sell");
        return false;
    }
    return std::nullopt;
}

// The net's lift, from below the screen to the fish; makes the net on first use.
void StartNetLift(SplinePath<FPoint>& lift, std::unique_ptr<LandingNet>& net);
