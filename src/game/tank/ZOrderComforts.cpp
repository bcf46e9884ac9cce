/*
 * Builds the fixed set of devices from the current tank's template and passes refreshes and
 * updates on to them. Building replaces the device objects, while RefreshComforts() keeps them and
 * only rebinds them to the current tank.
 */
#include "game/tank/ZOrderComforts.h"

#include "game/core/Assert.h"
#include "game/gui/TemplateLib.h"
#include "game/storage/PermanentStorage.h"
#include "game/storage/XmlElement.h"

namespace {

// The child element of each device, in the order of ZOrderComforts::Device.
const char* const DEVICE_ELEMENTS[ZOrderComforts::DEVICE_COUNT] = {
    "sunlightComfort",    "feederComfort",     "thermoregulatorComfort", "compressor1Comfort",
    "compressor2Comfort", "aquaFilterComfort", "medicComfort",
};

} // namespace

ZOrderComforts::ZOrderComforts(ObjectWeakPointer<XmlElement> comforts) { Build(comforts); }

ObjectWeakPointer<XmlElement> ZOrderComforts::GetCurrentTemplate()
{
    // For tank "1" this is the template "1 Comforts".
    return TemplateLib::GetTemplate(PermanentStorage::GetLocalString("Current Tank") + " Comforts");
}

void ZOrderComforts::ReloadForCurrentTank() { Build(GetCurrentTemplate()); }

void ZOrderComforts::Build(ObjectWeakPointer<XmlElement> comforts)
{
    ASSERT(comforts != NULL);
    // The index ties an element name to its slot: i = 1 reads "feederComfort" into _devices[1].
    // Every element is required.
    for (int i = 0; i < DEVICE_COUNT; ++i) {
        ObjectWeakPointer<XmlElement> element = comforts->GetFirstChildElement(DEVICE_ELEMENTS[i]);
        ASSERT_TEXT(element != NULL, std::string("comfort devices without \"") + DEVICE_ELEMENTS[i] + "\"");
        // The former device in the slot is destroyed, so a pointer to it must not be kept across a
        // reload.
        _devices[std::size_t(i)] = std::make_unique<BaseComfort>(element);
    }
}

void ZOrderComforts::RefreshComforts()
{
    for (auto& device : _devices)
        device->Refresh();
}

void ZOrderComforts::UpdateComforts(float dt)
{
    for (auto& device : _devices)
        device->Update(dt);
}
