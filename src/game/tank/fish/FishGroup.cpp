#include "game/tank/fish/FishGroup.h"

#include "game/core/geometry/Random.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/tank/fish/FishStates.h"
#include "game/tank/fish/FishWay.h"
#include "game/tank/scene/FishScene.h"
#include "game/tank/scene/ZOrderClientControl.h"

#include <cmath>
#include <vector>

namespace {

const char* const TEMPLATE_SUFFIX = "ControlTemplate";
// The distance between members grows with their depth from this base.
constexpr float SIDE_BASE = 17.5f;
// A member reaches the point where it joins the path in this time.
constexpr float JOIN_TIME = 1.5f;

// The side of the line each member keeps, by index: above, right, below, left
// (sine and cosine of index x 90 degrees, without rounding noise).
constexpr float SIDE_SIN[] = {0, 1, 0, -1};
constexpr float SIDE_COS[] = {1, 0, -1, 0};
constexpr int SIDES = 4;

std::string CountName(const std::string& group) { return group + FishGroup::COUNT_SUFFIX; }

// Members that accepted must number at least this.
int Needed(FishGroup::Quorum quorum)
{
    float r = Random::Share();
    if (quorum == FishGroup::Quorum::SCHOOL)
        return static_cast<int>(std::floor(2.5f - r * r + 0.5f));
    return static_cast<int>(std::floor(3.0f - r * r + 0.5f));
}

GroupPath DrawPath(const FishWay& former, const FishScene& scene, float meanSpeed)
{
    float minX = scene.GetMinX();
    float maxX = scene.GetMaxX();
    float minY = scene.GetMinY();
    float maxY = scene.GetMaxY();
    int frontmost = static_cast<int>(std::lround(scene.GetMinZ() * FishPoint::MAX_SLOT));
    int span = FishPoint::MAX_SLOT - frontmost;
    FishPoint current(minX + RandomFloat((maxX - minX) / 2), (minY + maxY) / 2 + RandomFloat((maxY - minY) / 2),
                      frontmost + (span > 0 ? Random::Rand() % span : 0));
    GroupPath path;
    float time = 0;
    for (int i = 0; i < FishGroup::PATH_LENGTH; ++i) {
        FishPoint target = former.GetNewPoint(current, false);
        if (meanSpeed > 0)
            time += std::hypot(target.x - current.x, target.y - current.y) / meanSpeed;
        GroupPathPoint point;
        point.point = current;
        point.arrivalTime = time;
        path.push_back(point);
        current = target;
    }
    return path;
}

} // namespace

bool FishGroup::Create(const FishWay& former, FishScene& scene, const std::string& templateName, float minSpeed,
                       Quorum quorum)
{
    std::string kind = templateName.substr(0, templateName.find(TEMPLATE_SUFFIX));
    std::vector<ObjectWeakPointer<ZOrderClientControl>> fish = scene.GetFishOfKind(kind);
    if (fish.size() < 2)
        return false;
    std::vector<ObjectWeakPointer<ZOrderClientControl>> candidates;
    for (ObjectWeakPointer<ZOrderClientControl> one : fish)
        if (one != NULL && one->ExecuteCommand("group ready"))
            candidates.push_back(one);
    if (candidates.size() < 2)
        return false;

    GroupPath path = DrawPath(former, scene, (minSpeed + former.GetMaxSpeed()) / 2);
    std::string name = templateName + "1";
    while (PermanentStorage::IsLocalNameDefined(name))
        name += "1";
    PermanentStorage::SetLocalFloat(name, path.back().arrivalTime);

    std::vector<ObjectWeakPointer<ZOrderClientControl>> members;
    for (ObjectWeakPointer<ZOrderClientControl> candidate : candidates)
        if (candidate != NULL && candidate->JoinGroupPath(path, static_cast<int>(members.size()), name))
            members.push_back(candidate);
    if (static_cast<int>(members.size()) >= Needed(quorum))
        return true;
    for (ObjectWeakPointer<ZOrderClientControl> member : members)
        if (member != NULL)
            member->ExecuteCommand("ungroup");
    // With no member the path's variable would stay behind unused.
    if (members.empty())
        PermanentStorage::UndefLocalName(name);
    return false;
}

bool FishGroup::Join(FishWay& way, FishStates& states, const GroupPath& path, int memberIndex,
                     const std::string& groupName)
{
    if (states.GetState() > FishStates::HIDE || path.empty())
        return false;
    states.PushState();
    states.SetState(FishStates::GROUP_PATH);
    _waiting.clear();

    // The member closes in on the path over a fixed time, whatever is left of its segment.
    float left = way.GetLength() > 0 ? 1 - way.GetTravelled() / way.GetLength() : 0;
    float segmentTime = left > 0 ? JOIN_TIME / left : JOIN_TIME;
    way.SetSegmentTiming(JOIN_TIME, segmentTime);

    int side = ((memberIndex % SIDES) + SIDES) % SIDES;
    for (const GroupPathPoint& point : path) {
        GroupPathPoint mine = point;
        float k = (point.point.Depth() + 1) * SIDE_BASE;
        float dx = k / 2 + RandomFloat(k / 2);
        float dy = k + RandomFloat(k);
        mine.point.x += dx * SIDE_SIN[side];
        mine.point.y += dy * SIDE_COS[side];
        _waiting.push_back(mine);
    }
    way.SetEndTime(path.back().arrivalTime + segmentTime);
    if (memberIndex == 1)
        way.SetLag(left + static_cast<float>(_waiting.size()));

    std::string count = CountName(groupName);
    int number = PermanentStorage::GetLocalIntOrDef(count, 0) + 1;
    PermanentStorage::SetLocalInt(count, number);
    way.SetGroupPace(groupName, number);
    return true;
}

bool FishGroup::TakePath(FishWay& way, FishStates& states)
{
    if (_waiting.empty())
        return false;
    // A fish sold after it joined (a fish busy chasing a partner takes its
    // path late) stays in the net: it is carried off and leaves the tank.
    if (states.GetState() == FishStates::LEAVING) {
        _waiting.clear();
        return false;
    }
    const GroupPathPoint& first = _waiting.front();
    way.GoTo(first.point.x, first.point.y, first.point.z, first.arrivalTime, first.arrivalAngle, false);
    way.AppendDestinations(GroupPath(_waiting.begin() + 1, _waiting.end()));
    _waiting.clear();
    states.SetState(FishStates::GROUP_PATH);
    return true;
}

void FishGroup::Leave(FishWay& way)
{
    const std::string group = way.GetGroupVariable();
    way.SetGroupPace(std::string(), 0);
    if (group.empty())
        return;
    std::string count = CountName(group);
    int left = PermanentStorage::GetLocalIntOrDef(count, 0) - 1;
    if (left > 0) {
        PermanentStorage::SetLocalInt(count, left);
        return;
    }
    // The last member out takes the group's variables with it, so that the
    // player's store does not fill with ended groups.
    if (PermanentStorage::IsLocalNameDefined(count))
        PermanentStorage::UndefLocalName(count);
    if (PermanentStorage::IsLocalNameDefined(group))
        PermanentStorage::UndefLocalName(group);
}

void FishGroup::Ungroup(FishWay& way)
{
    way.SetSegmentTiming(0, 0);
    way.SetEndTime(0);
    way.ClearQueue();
    _waiting.clear();
    Leave(way);
}
