#pragma once
#include "game/app/messages/ReceiverAndMessage.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"

#include <map>
#include <string>

// Keyboard shortcuts of a screen: an invisible control that sends a message
// for each key it lists ("keys" holding "key" elements with "value",
// "receiver" and "message"), unless a control before it in the tree has taken
// the key. A value names the key by its Windows constant ("VK_ESCAPE", "VK_F1")
// or gives its code in decimal, for keys that have no name here.
class KeyListeningControl : public MouseTransparentControl {
public:
    KeyListeningControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~KeyListeningControl() noexcept(false) override;

    // Key events travel as moves.
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override {}
    void Update(float) override {}

    // The virtual-key code of the name (exact letter case); a name outside
    // the table is a failed check.
    static int GetKeyCode(const std::string& image);

private:
    // A name beginning with "VK_", or a decimal code.
    static int ReadKeyValue(const std::string& value);

    std::map<int, ObjectSmartPointer<ReceiverAndMessage>> _map;
};
