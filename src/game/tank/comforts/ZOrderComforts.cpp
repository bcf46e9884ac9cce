/*
 * Builds and owns one object per row of DEVICE_KINDS, which pairs a child element's name with a
 * function that makes the matching class. The table, the Device enum and the _devices array share
 * one index, so a change to the order of one must be made in the others. Build replaces the whole
 * set, for the constructor and for ReloadForCurrentTank alike.
 */
#include "game/tank/comforts/ZOrderComforts.h"

#include "game/app/startup/PlayerProgressKeys.h"
#include "game/core/failure/Assert.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/comforts/AquaFilterComfort.h"
#include "game/tank/comforts/CompressorComfort.h"
#include "game/tank/comforts/FeedComfort.h"
#include "game/tank/comforts/MedicComfort.h"
#include "game/tank/comforts/SunlightBackComfort.h"
#include "game/tank/comforts/ThermoregulatorComfort.h"

namespace {

using Maker = std::unique_ptr<BaseComfort> (*)(ObjectWeakPointer<XmlElement>);

// A constructor's address cannot be taken, so this gives each class a plain function of one common
// type that the table can hold.
template <class Device>
std::unique_ptr<BaseComfort> Make(ObjectWeakPointer<XmlElement> xe)
{
    return std::make_unique<Device>(xe);
}

struct DeviceKind {
    const char* element;
    Maker make;
};

// The child element and class of each device, in the order of ZOrderComforts::Device.
const DeviceKind DEVICE_KINDS[ZOrderComforts::DEVICE_COUNT] = {
    {"sunlightComfort", &Make<SunlightBackComfort>},
    {"feederComfort", &Make<FeedComfort>},
    {"thermoregulatorComfort", &Make<ThermoregulatorComfort>},
    {"compressor1Comfort", &Make<CompressorComfort>},
    {"compressor2Comfort", &Make<CompressorComfort>},
    {"aquaFilterComfort", &Make<AquaFilterComfort>},
    {"medicComfort", &Make<MedicComfort>},
};

} // namespace

ZOrderComforts::ZOrderComforts(ObjectWeakPointer<XmlElement> comforts) { Build(comforts); }

ZOrderComforts::~ZOrderComforts() noexcept(false) = default;

ObjectWeakPointer<XmlElement> ZOrderComforts::GetCurrentTemplate()
{
    return TemplateLib::GetTemplate(PermanentStorage::GetLocalString(PlayerProgressKeys::CURRENT_TANK) + " Comforts");
}

// The old devices are destroyed, so references obtained earlier from GetComfort or GetMedic must
// not be used afterwards.
void ZOrderComforts::ReloadForCurrentTank() { Build(GetCurrentTemplate()); }

void ZOrderComforts::Build(ObjectWeakPointer<XmlElement> comforts)
{
    ASSERT(comforts != NULL);
    // The old set goes first: a device that stops its sound as it goes must
    // not stop the sound its successor has just started.
    for (auto& device : _devices)
        device.reset();
    for (int i = 0; i < DEVICE_COUNT; ++i) {
        ObjectWeakPointer<XmlElement> element = comforts->GetFirstChildElement(DEVICE_KINDS[i].element);
        // Each element must be present, even for a device the player does not have: the other
        // methods use the slots of _devices without testing for null.
        ASSERT_TEXT(element != NULL, std::string("comfort devices without \"") + DEVICE_KINDS[i].element + "\"");
        _devices[std::size_t(i)] = DEVICE_KINDS[i].make(element);
    }
}

// The cast is unchecked and relies on the table's MEDIC row making a MedicComfort.
MedicComfort& ZOrderComforts::GetMedic() { return static_cast<MedicComfort&>(*_devices[MEDIC]); }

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
