#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectWeakPointer.h"

#include <cstddef>
#include <deque>
#include <string>

class ISpyStat;
class XmlElement;

// Counts the player's recent misses on the play clock of the level's
// statistics: a miss is forgotten once it is older than the control period,
// and more than MaxClicks misses within it call for a punishment.
class ClickModerator : public Interface {
public:
    // From the root of the field's settings file (its child "ClickModerator"
    // with "ControlPeriod" and "MaxClicks"); settingsFile names the file in
    // the errors of a missing or bad value.
    ClickModerator(ObjectWeakPointer<XmlElement> settings, ObjectWeakPointer<ISpyStat> stat,
                   const std::string& settingsFile);
    ~ClickModerator() noexcept(false) override {}

    void RecordMiss();
    // Once a step while playing: forgets the oldest miss when it has expired,
    // only one a step.
    void Update();
    void Clear() { _misses.clear(); }
    bool IsOverLimit() const { return _misses.size() > static_cast<std::size_t>(_maxClicks); }

    std::size_t GetMissCount() const { return _misses.size(); }
    float GetControlPeriod() const { return _controlPeriod; }
    int GetMaxClicks() const { return _maxClicks; }

private:
    ObjectWeakPointer<ISpyStat> _stat;
    std::deque<float> _misses;
    float _controlPeriod = 0;
    int _maxClicks = 0;
};
