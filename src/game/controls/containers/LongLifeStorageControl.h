#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"

#include <string>

// Keeps a control instance, with all its state, between two screens: a
// LongLifeParentControl of the next screen takes it back if it is built
// within two updates of this storage after the last one gave it back;
// otherwise it is let go and the next parent gets a fresh instance of the
// template ("template" "name"). Parents find it by its receiver name; it takes
// no messages. It neither draws nor updates what it holds.
class LongLifeStorageControl : public MouseTransparentControl, public MessageReceiver {
public:
    LongLifeStorageControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~LongLifeStorageControl() noexcept(false) override;

    void Draw() override {}
    void Update(float dt) override;

    // The held instance, which the storage then forgets, or a new one.
    ObjectSmartPointer<Control> TakeChild();
    // Holds the instance, without a parent, for two more updates.
    void StoreChild(ObjectSmartPointer<Control> child);

    static constexpr int FRAMES_TO_KEEP = 2;

private:
    std::string _templateName;
    ObjectSmartPointer<Control> _child;
    int _framesToLive = 0;
};
