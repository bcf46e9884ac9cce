#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/SingleChildControl.h"
#include "game/storage/store/PermanentVariable.h"

#include <string>

// Shows one of two templates as its child, by whether the player's "Money"
// covers the cost; the child is rebuilt when the money changes.
class IfMoneyControl : public SingleChildControl {
public:
    IfMoneyControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~IfMoneyControl() noexcept(false) override;

    void Update(float dt) override;

private:
    void UpdateChild();

    int _cost;
    std::string _enoughTemplateName;
    std::string _notEnoughTemplateName;
    ObjectSmartPointer<PermanentVariable<Local, int>> _money;
};
