#include "game/tank/scene/StoredFishEntry.h"

#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/fish/FishStates.h"
#include "game/tank/fish/FishWay.h"
#include "game/tank/plants/BottomControl.h"
#include "game/tank/scene/StoredField.h"

#include <sstream>

namespace {

using FishFieldKind = StoredField::Kind;

const char* const FISH_OWN_PLACE = "position";
const char* const FISH_STATE_ELEMENT = "state";

// The way a fish was saved on: its place, and the ends of the segment it swims.
const char* const WAY_PLACE = "position";
const char* const WAY_TO = "currentDest";
const char* const WAY_FROM = "oldDest";

std::string JoinFishMends(const std::string& first, const std::string& second)
{
    return first.empty() ? second : second.empty() ? first : first + "; " + second;
}

// A point of the saved way: x and y within the scene's reach, z a depth slot
// (the fish keeps it within its slots), and at an end the path's angle there.
std::string BadWayPoint(ObjectWeakPointer<XmlElement> state, const char* name, bool end)
{
    ObjectWeakPointer<XmlElement> point = state->GetFirstChildElement(name);
    if (point == NULL)
        return std::string("its state has no <") + name + ">";
    std::string bad = BadStoredFields(point, {SceneCoordinate("x", FishFieldKind::NUMBER),
                                              SceneCoordinate("y", FishFieldKind::NUMBER),
                                              StoredField{"z", FishFieldKind::WHOLE, true}});
    if (bad.empty() && end)
        bad = BadStoredField(point, StoredField{"angle", FishFieldKind::NUMBER, true});
    return bad;
}

// The curve a restored fish swims from the segment's start to its end stays
// within the scene's reach (a path angle near upright bends it far off).
std::string BadCurve(ObjectWeakPointer<XmlElement> state)
{
    auto point = [state](const char* name) {
        ObjectWeakPointer<XmlElement> e = state->GetFirstChildElement(name);
        return FishPoint(e->GetFloatAttribute("x"), e->GetFloatAttribute("y"), 0);
    };
    auto angle = [state](const char* name) { return state->GetFirstChildElement(name)->GetFloatAttribute("angle"); };
    float reach = FishWay::CurveReach(point(WAY_FROM), point(WAY_TO), angle(WAY_TO), angle(WAY_FROM));
    if (reach < float(BottomControl::POSITION_LIMIT))
        return "";
    std::ostringstream text;
    text << "the curve of its way reaches " << reach << ", beyond the tank";
    return text.str();
}

// What of a fish's saved state the fish could not be restored and drawn from.
std::string BadFishState(ObjectWeakPointer<XmlElement> state)
{
    std::string bad = BadStoredFields(state, {StoredField{"fishSize", FishFieldKind::NUMBER, true, FishWay::MIN_SIZE,
                                                          FishWay::MIN_SIZE + FishWay::SIZE_SPAN},
                                              StoredField{"stateId", FishFieldKind::WHOLE, true},
                                              StoredField{"isObject", FishFieldKind::BOOL, false}});
    int stateId = 0;
    if (bad.empty() && state->TryGetIntAttribute("stateId", stateId) && stateId == FishStates::STUDY)
        bad = BadStoredFields(state, {StoredField{"studyStartSpeed", FishFieldKind::NUMBER, true},
                                      StoredField{"studyStartDist", FishFieldKind::NUMBER, true}});
    if (bad.empty())
        bad = BadWayPoint(state, WAY_PLACE, false);
    if (bad.empty())
        bad = BadWayPoint(state, WAY_TO, true);
    if (bad.empty())
        bad = BadWayPoint(state, WAY_FROM, true);
    if (bad.empty())
        bad = BadCurve(state);
    return bad;
}

// The fish's control place, which it saves back as it read it.
std::string MendOwnPlace(ObjectWeakPointer<XmlElement> fish)
{
    std::string mended;
    for (ObjectWeakPointer<XmlElement> place = fish->GetFirstChildElement(FISH_OWN_PLACE); place != NULL;
         place = fish->GetFirstChildElement(FISH_OWN_PLACE)) {
        std::string bad = BadStoredFields(
            place, {SceneCoordinate("x", FishFieldKind::WHOLE), SceneCoordinate("y", FishFieldKind::WHOLE)});
        if (bad.empty())
            break;
        place->Unlink();
        mended = JoinFishMends(mended, "its own " + bad + "; it is dropped");
    }
    return mended;
}

std::string MendState(ObjectWeakPointer<XmlElement> fish)
{
    ObjectWeakPointer<XmlElement> state = fish->GetFirstChildElement(FISH_STATE_ELEMENT);
    if (state == NULL)
        return "";
    std::string bad = BadFishState(state);
    if (bad.empty())
        return "";
    // Every state element goes: the fish reads the first, its followers too.
    for (ObjectWeakPointer<XmlElement> s = fish->GetFirstChildElement(FISH_STATE_ELEMENT); s != NULL;
         s = fish->GetFirstChildElement(FISH_STATE_ELEMENT))
        s->Unlink();
    return bad + "; the fish is let into the tank afresh";
}

} // namespace

std::string MendStoredFish(ObjectWeakPointer<XmlElement> fish)
{
    return JoinFishMends(MendOwnPlace(fish), MendState(fish));
}
