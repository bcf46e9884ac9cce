#pragma once
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/gui/tree/SingleChildControl.h"

class LongLifeStorageControl;

// Shows the instance of a LongLifeStorageControl ("storage" "receiverName")
// as its child and gives it back to the storage when destroyed, so that the
// next screen can show it on as it was.
class LongLifeParentControl : public SingleChildControl {
public:
    LongLifeParentControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~LongLifeParentControl() noexcept(false) override;

private:
    ObjectWeakPointer<LongLifeStorageControl> _storage;
};
