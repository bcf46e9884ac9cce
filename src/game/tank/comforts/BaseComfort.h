#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/geometry/Point.h"

#include <memory>
#include <string>

class EffectList;
class FlarePosition;
class XmlElement;

// A comfort device of the tank (lamp, feeder, compressor, ...), bound to the
// active player's int variable of the current tank: 1 means bought and
// installed, 0 not bought. The purchase (the exact step from 0 to 1) shows
// the device with its buy sound; a device found installed is simply there.
class BaseComfort {
public:
    // Marks where the current tank's id goes in a variable name.
    static constexpr const char* TANK_ID = ".tankId.";

    explicit BaseComfort(ObjectWeakPointer<XmlElement> xe);
    virtual ~BaseComfort() noexcept(false) = default;
    BaseComfort(const BaseComfort&) = delete;
    BaseComfort& operator=(const BaseComfort&) = delete;

    // Starts the device's show animation on its purchase.
    virtual void Show() {}
    // Rebinds the variable to the current tank; never shows the device.
    virtual void Refresh();
    // Every device calls this first: it notices the purchase.
    virtual void Update(float dt);
    virtual void Draw() {}

    int GetValue() const;
    bool IsInstalled() const { return GetValue() > 0; }
    const std::string& GetVariableName() const { return _boundName; }

    // name with its first TANK_ID replaced by the current tank.
    static std::string ForCurrentTank(const std::string& name);

protected:
    // A device names its effects when it is built, so that a missing one is
    // reported with the data that names it and not first when it is bought.
    static void CheckEffect(const std::string& name);
    // The child element, which the device cannot do without.
    static ObjectWeakPointer<XmlElement> RequiredChild(ObjectWeakPointer<XmlElement> xe, const char* name);
    // Draws the list with its effects placed relative to the point.
    static void DrawEffectsAt(EffectList& effects, Point at);
    static void DrawEffectsAt(EffectList& effects, FPoint at);
    // Moves a one-shot transition on and drops it once it has finished.
    static void Advance(std::unique_ptr<FlarePosition>& transition, float dt);
    // Starts the named effect in the list; an empty name starts nothing.
    static void StartEffect(EffectList& effects, const std::string& name);

private:
    void Bind();

    std::string _variableName;
    std::string _boundName;
    int _lastValue = 0;
    std::string _buySound;
    // Kept with the device for the data's sake; nothing plays it.
    std::string _workSound;
    Point _heartsPoint;
};
