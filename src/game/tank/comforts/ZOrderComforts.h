#pragma once
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/tank/comforts/BaseComfort.h"

#include <array>
#include <memory>

class XmlElement;
class MedicComfort;

// The seven comfort devices of the shown tank, built from the template
// "<tank> Comforts" (one "comforts" element with a child per device).
class ZOrderComforts {
public:
    // In the order they are built, refreshed and updated.
    enum Device { SUNLIGHT, FEEDER, THERMOREGULATOR, COMPRESSOR1, COMPRESSOR2, AQUA_FILTER, MEDIC, DEVICE_COUNT };

    // The devices of the "comforts" element.
    explicit ZOrderComforts(ObjectWeakPointer<XmlElement> comforts);
    virtual ~ZOrderComforts() noexcept(false);

    // The "comforts" element of the current tank's template.
    static ObjectWeakPointer<XmlElement> GetCurrentTemplate();
    // Builds the seven devices anew for the current tank.
    void ReloadForCurrentTank();
    void RefreshComforts();
    void UpdateComforts(float dt);

    BaseComfort& GetComfort(Device device) { return *_devices[device]; }
    MedicComfort& GetMedic();
    bool IsInstalled(Device device) const { return _devices[device]->IsInstalled(); }

private:
    void Build(ObjectWeakPointer<XmlElement> comforts);

    std::array<std::unique_ptr<BaseComfort>, DEVICE_COUNT> _devices;
};
