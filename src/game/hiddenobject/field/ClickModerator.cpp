/*
 * Reads two limits from the settings and keeps a queue of miss times, oldest first. RecordMiss
 * appends the current play clock, and Update drops the front entry once it has aged out.
 */
#include "game/hiddenobject/field/ClickModerator.h"

#include "game/core/failure/Assert.h"
#include "game/hiddenobject/clock/ISpyStat.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

const char* const MODERATOR = "ClickModerator";

// A child the settings must have; its absence is an error naming the file.
ObjectWeakPointer<XmlElement> RequiredChild(ObjectWeakPointer<XmlElement> parent, const std::string& name,
                                            const std::string& file)
{
    ObjectWeakPointer<XmlElement> child = parent->GetFirstChildElement(name);
    if (child == NULL)
        REPORT_ERROR("Settings file \"" + file + "\": element \"" + parent->NameRef() + "\" has no child \"" + name +
                     "\"");
    return child;
}

} // namespace

ClickModerator::ClickModerator(ObjectWeakPointer<XmlElement> settings, ObjectWeakPointer<ISpyStat> stat,
                               const std::string& settingsFile)
    : _stat(stat)
{
    ObjectWeakPointer<XmlElement> moderator = RequiredChild(settings, MODERATOR, settingsFile);
    // Without the element both limits keep their default of 0, with which a single miss is already
    // over the limit.
    if (moderator == NULL)
        return;
    ObjectWeakPointer<XmlElement> period = RequiredChild(moderator, "ControlPeriod", settingsFile);
    ObjectWeakPointer<XmlElement> maxClicks = RequiredChild(moderator, "MaxClicks", settingsFile);
    if (period != NULL)
        _controlPeriod = period->GetFloatAttribute("value");
    if (maxClicks != NULL)
        _maxClicks = maxClicks->GetIntAttribute("value");
}

void ClickModerator::RecordMiss() { _misses.push_back(_stat->GetPlayClock()); }

void ClickModerator::Update()
{
    // The front is the oldest miss, so no other needs testing. With a period of 5, a miss at 10
    // still counts at 15 and goes after that.
    if (!_misses.empty() && _misses.front() + _controlPeriod < _stat->GetPlayClock())
        _misses.pop_front();
}
