/*
 * Handles the moments when a fish's way is set or recorded from outside: release, saving,
 * restoring, fleeing in a group and being lifted by the net. For a save, SettleBeforeSaving comes
 * first because it may take the fish out of its group, then SaveFishWay writes three point
 * elements. RestoreFishWay reads those same elements, so names and attributes must change on both
 * sides together.
 */
#include "game/tank/fish/FishCommon.h"

#include "game/core/geometry/Random.h"
#include "game/media/textures/Texture.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/fish/FishGroup.h"
#include "game/tank/fish/FishPace.h"
#include "game/tank/fish/FishTimes.h"
#include "game/tank/fish/FishWay.h"
#include "game/tank/fish/LandingNet.h"
#include "game/tank/scene/FishTank.h"

#include <algorithm>

namespace {

using fishtimes::BACK_SCALE;
using fishtimes::DEPTH_SCALE;

// A released fish drops in from this far above the screen's top line.
constexpr float RELEASE_TOP = 640.0f;
constexpr float RELEASE_SPEED_FACTOR = 2.5f;

// The net's lift path, relative to the fish.
constexpr float NET_START_X = 50.0f;
constexpr float NET_START_SPAN = 150.0f;
constexpr float NET_START_Y = 700.0f;
const FPoint NET_MIDDLE(20, -25);

} // namespace

// Linear in the slot: BACK_SCALE at slot 0, BACK_SCALE + DEPTH_SCALE at MAX_SLOT.
float FishDepthScale(int z) { return BACK_SCALE + DEPTH_SCALE * z / FishPoint::MAX_SLOT; }

FPoint ReadFrameCentredPoint(ObjectWeakPointer<XmlElement> info, const std::string& prefix, const Rect& frame)
{
    // In a frame 100 wide, an X of 80 becomes 30 and an X of 20 becomes -30.
    return FPoint(info->GetIntAttribute(prefix + "X") - frame.width / 2.0f,
                  info->GetIntAttribute(prefix + "Y") - frame.height / 2.0f);
}

bool FleeInGroup(FishWay& way, const FishStates& states, const FishPace& pace, FlarePosition& acceleration)
{
    if (states.GetState() != FishStates::GROUP_PATH)
        return false;
    if (way.GetGroupNumber() == 1) {
        acceleration = pace.NewAccelerationTimer();
        way.SetSpeed(way.GetMaxSpeed());
    }
    return true;
}

FishPoint ReadFishPoint(ObjectWeakPointer<XmlElement> element)
{
    // Only the slot is clamped; x and y pass through as stored.
    int z = std::clamp(element->GetIntAttribute("z"), 0, FishPoint::MAX_SLOT);
    return FishPoint(element->GetFloatAttribute("x"), element->GetFloatAttribute("y"), z);
}

ObjectWeakPointer<XmlElement> AddFishPoint(ObjectWeakPointer<XmlElement> parent, const char* name,
                                           const FishPoint& point)
{
    ObjectSmartPointer<XmlElement> element(new XmlElement(name));
    element->SetFloatAttribute("x", point.x);
    element->SetFloatAttribute("y", point.y);
    element->SetIntAttribute("z", point.z);
    parent->AddChildNode(element);
    return element;
}

bool SettleBeforeSaving(FishWay& way, FishStates& states)
{
    // Its name carries the sale's mark by now, which names no kind of fish.
    if (states.IsSold() || states.GetState() == FishStates::LEAVING)
        return false;
    // This changes the living fish, not just its record: after the save it swims on outside the
    // group.
    if (states.GetState() == FishStates::GROUP_PATH) {
        FishGroup::Leave(way);
        states.SetState(FishStates::SWIM);
    }
    return true;
}

void SaveFishWay(const FishWay& way, ObjectWeakPointer<XmlElement> state)
{
    AddFishPoint(state, "position", way.GetPosition());
    // Path angle 1 belongs to the target and 0 to the start. RestoreFishWay hands them to
    // SetSegment in that order, target first.
    AddFishPoint(state, "currentDest", way.GetPointB())->SetFloatAttribute("angle", way.GetPathAngle(1));
    AddFishPoint(state, "oldDest", way.GetPointA())->SetFloatAttribute("angle", way.GetPathAngle(0));
}

void RestoreFishWay(FishWay& way, ObjectWeakPointer<XmlElement> state)
{
    way.SetPosition(ReadFishPoint(state->GetFirstChildElement("position")));
    ObjectWeakPointer<XmlElement> current = state->GetFirstChildElement("currentDest");
    ObjectWeakPointer<XmlElement> old = state->GetFirstChildElement("oldDest");
    // The two ends may lie at different depths (a layout saved during a turn);
    // the rebuilt segment keeps the start's depth, so any pair is sound.
    way.SetSegment(ReadFishPoint(old), ReadFishPoint(current), current->GetFloatAttribute("angle"),
                   old->GetFloatAttribute("angle"));
}

float ReleaseFishWay(FishWay& way, const FishTank& tank)
{
    // With minY 100 and maxY 700 the start y falls between 550 and 600 and the target y between
    // 300 and 500. The target lies 120 to 150 to either side, and the slot stays the one the way
    // already had.
    const float minY = tank.GetMinY();
    const float height = tank.GetMaxY() - minY;
    float x = 300 + RandomFloat(200);
    float y = minY + height * 2 / 3 + 50 + RandomFloat(50);
    FishPoint start(x, y, way.GetPosition().z);
    way.SetPosition(start);
    float swim = 120 + RandomFloat(30);
    float targetX = Random::Rand() % 2 == 0 ? x + swim : x - swim;
    float targetY = minY + height / 3 + RandomFloat(height / 3);
    way.SetSegment(start, FishPoint(targetX, targetY, start.z), 0, -way.GetMaxAngle());
    way.SetSpeed(way.GetSpeed() * RELEASE_SPEED_FACTOR);
    // This is the offset that brings y to RELEASE_TOP: a start y of 560 returns 80.
    return RELEASE_TOP - y;
}

void StartNetLift(SplinePath<FPoint>& lift, std::unique_ptr<LandingNet>& net)
{
    // Old keys must go first, or a second start would append to the previous path. The new path
    // ends at (0, 0), which puts the net exactly on the fish.
    lift.Clear();
    lift.addKey(FPoint(NET_START_X + RandomFloat(NET_START_SPAN), NET_START_Y));
    lift.addKey(NET_MIDDLE);
    lift.addKey(FPoint(0, 0));
    lift.CalculateGradient(false);
    if (!net)
        net = std::make_unique<LandingNet>();
    // This is still an offset from the fish; FishControl::Draw sets the scene position before it
    // draws the net.
    net->SetPosition(lift.keys.front().value);
}
