#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/gui/tree/SingleChildControl.h"

#include <string>

// Stands between a scroll panel and its two buttons: it turns the panel's one
// combined report ("pos min, not max" ...) into the two buttons' limit
// messages, and shows the "hidden" template while the content fits (the panel
// at both ends at once) and the "normal" one, usually holding the buttons,
// otherwise. Its receiver name is the panel's name + " button dispatcher".
class ScrollDispatcherControl : public SingleChildControl, public MessageReceiver {
public:
    ScrollDispatcherControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void ReceiveMessage(const std::string& message) override;

private:
    // Rebuilds the child only when the other template is shown, so that the
    // buttons inside keep their state.
    void Show(bool isNormal);

    bool _isNormalShown = false;
    std::string _normalTemplate;
    std::string _hiddenTemplate;
    std::string _minButtonName;
    std::string _maxButtonName;
};
