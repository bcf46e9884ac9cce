/*
 * Holds the tracks and timed triggers of one movie object and fires the triggers as time moves.
 * The constructor reads both from the object's element; after that SetTime rearms the triggers
 * when time goes back, applies those passed since the last call, and then calls OnTimeChanged.
 * _time holds the position of the previous call, and -1 stands for a pass not yet begun.
 */
#include "game/movies/tracks/ObjectInterpolator.h"

#include "game/core/failure/Assert.h"
#include "game/movies/player/MoviePlayerObject.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

// Before every time, so that a setting from here applies the triggers at time 0.
constexpr float BEFORE_START = -1.0f;

} // namespace

Trigger::Trigger(ObjectWeakPointer<MoviePlayerObject> parent, const std::string& command)
    : _parent(parent), _command(command)
{
}

void Trigger::Apply()
{
    // A trigger may act again only after Rearm, which SetTime calls when a new pass begins.
    ASSERT(!_applied);
    _applied = true;
    ASSERT(_parent->ApplyTrigger(this));
}

ObjectInterpolator::ObjectInterpolator(ObjectWeakPointer<XmlElement> element,
                                       ObjectWeakPointer<MoviePlayerObject> parent, int frameCount)
    : _time(BEFORE_START), _parent(parent)
{
    ReadTriggers(element->GetFirstChildElement("triggers"), frameCount);
    ReadTracks(element, frameCount);
}

void ObjectInterpolator::ReadTrack(MovieKeyTrack& track, ObjectWeakPointer<XmlElement> element, const char* name,
                                   int frameCount)
{
    ObjectWeakPointer<XmlElement> child = element->GetFirstChildElement(name);
    ASSERT_TEXT(child != NULL, std::string("Track '") + name + "' missing");
    if (child == NULL)
        return;
    // Read is virtual, so a MovieAngleTrack passed in as a MovieKeyTrack still gets its range
    // check.
    track.Read(child, frameCount);
}

void ObjectInterpolator::ReadTriggers(ObjectWeakPointer<XmlElement> triggers, int frameCount)
{
    ASSERT_TEXT(triggers != NULL, "Element 'triggers' missing");
    if (triggers == NULL)
        return;
    ASSERT(frameCount > 1);
    for (ObjectWeakPointer<XmlElement> trigger = triggers->GetFirstChildElement("trigger"); trigger != NULL;
         trigger = trigger->GetNextElement("trigger")) {
        ObjectSmartPointer<Trigger> made(new Trigger(_parent, trigger->GetStringAttribute("command")));
        float time = float(trigger->GetIntAttribute("t")) / float(frameCount - 1);
        // A multimap inserts after the equal keys already there: file order.
        _triggers.emplace(time, made);
    }
    if (!_triggers.empty()) {
        // The map is sorted by time, so checking its two ends covers everything between them.
        ASSERT(_triggers.begin()->first >= 0.0f);
        ASSERT(_triggers.rbegin()->first <= 1.0f);
    }
}

void ObjectInterpolator::ReadTracks(ObjectWeakPointer<XmlElement> element, int frameCount)
{
    ReadTrack(_x, element, "x", frameCount);
    ReadTrack(_y, element, "y", frameCount);
    ReadTrack(_centerX, element, "centerX", frameCount);
    ReadTrack(_centerY, element, "centerY", frameCount);
    ReadTrack(_xZoom, element, "xZoom", frameCount);
    ReadTrack(_yZoom, element, "yZoom", frameCount);
    ReadTrack(_alpha, element, "alpha", frameCount);
    ReadTrack(_red, element, "red", frameCount);
    ReadTrack(_green, element, "green", frameCount);
    ReadTrack(_blue, element, "blue", frameCount);
    ReadTrack(_angle, element, "angle", frameCount);
}

void ObjectInterpolator::SetTime(float newTime)
{
    ASSERT(0.0f <= newTime && newTime <= 1.0f);
    // Going from 0.9 to 0.2 starts over from -1 and applies the triggers from 0 to 0.2 again.
    if (newTime < _time) {
        // A new pass: each trigger acts once per pass, from the start again.
        for (auto& trigger : _triggers)
            trigger.second->Rearm();
        _time = BEFORE_START;
    }
    ApplyTriggers(_time, newTime);
    // _time still holds the old time while OnTimeChanged runs.
    OnTimeChanged(newTime);
    _time = newTime;
}

void ObjectInterpolator::ApplyTriggers(float from, float to)
{
    // The range excludes from and includes to: after SetTime(0.5), a trigger at 0.5 isn't applied
    // again by SetTime(0.7), and a long step applies the skipped ones in time order.
    for (auto it = _triggers.upper_bound(from); it != _triggers.end() && it->first <= to; ++it)
        it->second->Apply();
}
