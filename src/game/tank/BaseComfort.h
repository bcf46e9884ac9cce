#pragma once
#include "game/core/ObjectWeakPointer.h"
#include "game/core/Point.h"

#include <string>

class XmlElement;

// A comfort device of the tank (lamp, feeder, compressor, ...), bound to the
// active player's int variable of the current tank: 1 means bought and
// installed, 0 not bought. For now a device reads what every device shares,
// follows its variable and draws nothing.
class BaseComfort {
public:
    // Marks where the current tank's id goes in a variable name.
    static constexpr const char* TANK_ID = ".tankId.";

    explicit BaseComfort(ObjectWeakPointer<XmlElement> xe);
    virtual ~BaseComfort() = default;

    // Rebinds the variable to the current tank; never shows the device.
    void Refresh();
    // Notes the step from not bought to bought.
    void Update(float dt);
    void Draw() {}

    int GetValue() const;
    bool IsInstalled() const { return GetValue() > 0; }
    const std::string& GetVariableName() const { return _boundName; }
    const std::string& GetBuySound() const { return _buySound; }
    // Times the device was installed while shown (the show animation's cue).
    int GetShowCount() const { return _showCount; }

    // name with its first TANK_ID replaced by the current tank.
    static std::string ForCurrentTank(const std::string& name);

private:
    std::string _variableName;
    std::string _boundName;
    int _lastValue = 0;
    std::string _buySound;
    std::string _workSound;
    Point _heartsPoint;
    int _showCount = 0;
};
