/*
 * Reads the data shared by tank devices and follows one stored integer that tells whether a device
 * is installed. Storage is read afresh at each GetValue(), but under a bound name that is worked
 * out only in Refresh(), so Refresh() must run again after the current tank changes.
 */
#include "game/tank/BaseComfort.h"

#include "game/core/Assert.h"
#include "game/storage/PermanentStorage.h"
#include "game/storage/XmlElement.h"

namespace {

const char* const DEFAULT_TANK = "1";

ObjectWeakPointer<XmlElement> RequiredChild(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    ObjectWeakPointer<XmlElement> child = xe->GetFirstChildElement(name);
    ASSERT_TEXT(child != NULL, std::string("comfort device without \"") + name + "\"");
    return child;
}

} // namespace

BaseComfort::BaseComfort(ObjectWeakPointer<XmlElement> xe) : _variableName(xe->GetStringAttribute("variable"))
{
    // Without the marker the name would bind to the same variable for every tank.
    ASSERT(_variableName.find(TANK_ID) != std::string::npos);
    ObjectWeakPointer<XmlElement> sounds = RequiredChild(xe, "sounds");
    _buySound = sounds->GetStringAttribute("buy");
    _workSound = sounds->GetStringAttributeOrDef("work", "");
    _heartsPoint = RequiredChild(xe, "hartsAround")->GetPoint();
    Refresh();
}

std::string BaseComfort::ForCurrentTank(const std::string& name)
{
    std::string bound = name;
    std::size_t at = bound.find(TANK_ID);
    // The marker's own dots go with it: for tank "1", "a.tankId.b" becomes "a1b".
    if (at != std::string::npos)
        bound.replace(at, std::string(TANK_ID).size(), PermanentStorage::GetLocalStringOrDef("Current Tank", DEFAULT_TANK));
    return bound;
}

void BaseComfort::Refresh()
{
    _boundName = ForCurrentTank(_variableName);
    // Taking the present value as the last one keeps a switch to a tank that already has the
    // device from counting as a purchase.
    _lastValue = GetValue();
}

int BaseComfort::GetValue() const { return PermanentStorage::GetLocalIntOrDef(_boundName, 0); }

void BaseComfort::Update(float)
{
    int value = GetValue();
    // Only the purchase itself shows the device; a device found installed stays quiet.
    if (_lastValue == 0 && value == 1)
        ++_showCount;
    _lastValue = value;
}
