#pragma once
#include "game/core/objects/ObjectWeakPointer.h"

#include <string>

class XmlElement;

// What a push button of an owner's own tells: a message to its receiver when
// a press begins and one on a click, and a sample for hovering, pressing and
// clicking. Attributes "receiver", "onDownMsg", "onPressedMsg" (empty: none);
// the optional child "sounds" with "onOver", "onDown", "onPressed" (absent:
// "null", nothing).
class ButtonMessages {
public:
    static constexpr const char* NO_SOUND = "null";

    void Read(ObjectWeakPointer<XmlElement> xe);

    void OnOver() const { Play(_overSound); }
    // A press that comes back onto a button still held sends nothing again;
    // one that began off the pointer makes no sound.
    void OnDown(bool wasPressed, bool isMouseOver) const;
    // Only a button with a click message makes the click sound.
    void OnClick() const;

    // Once, at the pan the sample was loaded with; "null" plays nothing.
    static void Play(const std::string& sampleId);

private:
    std::string _receiver;
    std::string _onDownMessage;
    std::string _onPressedMessage;
    std::string _overSound = NO_SOUND;
    std::string _downSound = NO_SOUND;
    std::string _pressedSound = NO_SOUND;
};
