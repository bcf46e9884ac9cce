#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/controls/forms/ButtonControl.h"

#include <string>

// A screen button that drives a scroll panel by name: it tells the panel
// whether it is held, at the first move and then on every change, and it is
// disabled while the panel stands at the end it scrolls to. Its receiver name
// is the panel's name followed by its suffix (" min button", " max button").
class CommonScrollButtonControl : public ButtonControl, public MessageReceiver {
public:
    // The texts that make one button of the pair.
    struct Words {
        const char* suffix;
        const char* pressed;
        const char* notPressed;
        const char* atLimit;
        const char* notAtLimit;
    };

    CommonScrollButtonControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe, const Words& words);

    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void ReceiveMessage(const std::string& message) override;

private:
    Words _words;
    std::string _scrollPanelName;
    bool _isAtLimit = false;
    std::string _lastSentState;
};
