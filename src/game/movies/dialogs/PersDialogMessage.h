#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Rect.h"
#include "game/gui/text/SpeechPanelHeight.h"
#include "game/media/render/TextureMesh.h"
#include "game/widgets/pulsing/DirectArrow.h"

#include <string>
#include <vector>

// One step of a character dialogue: who says what, with which face and voice,
// in a speech panel of what height, with which buttons, an optional pulsing
// arrow and the screen areas where input passes through to the screen below.
// A value record: the dialogue copies it whole when a step becomes current,
// the copies sharing the arrow and the panel mesh.
struct PersDialogMessage {
    // The button kinds of a step with one button.
    static constexpr const char* OK_BUTTON = "ok";
    static constexpr const char* NEXT_BUTTON = "continue";
    // The voice of a silent step.
    static constexpr const char* NO_SOUND = "none";
    // The speakers: the character on the left and the one on the right.
    static constexpr const char* LEFT_SPEAKER = "brask";
    static constexpr const char* RIGHT_SPEAKER = "velni";
    // The fonts of the text and of the description below it.
    static constexpr const char* TEXT_FONT = "tutorial";
    static constexpr const char* DESCRIPTION_FONT = "tutorial_italic";

    // The panel height its lines, buttons and rectangles need (the fonts
    // "tutorial" and "tutorial_italic").
    int GetHeight() const;
    // The same for a tutorial step, whose panel leaves the buttons' room out
    // when it has no buttons to show.
    int GetTutorialHeight() const;

    std::string sound;
    // "brask" (left), "velni" (right); anyone else shows no character.
    std::string pers;
    std::string emotion;
    std::vector<std::string> descLines;
    std::vector<std::string> textLines;
    bool twoButton = false;
    bool newScreen = false;
    float pause = 0;
    std::vector<Rect> transparent;
    ObjectSmartPointer<DirectArrow> arrow;
    ObjectSmartPointer<TextureMesh> avatarMesh;
    int height = 0;
    bool hasOnClose = false;
    std::string onCloseMessage;
    std::string onCloseReceiver;
    std::string button;

private:
    SpeechPanelContent GetPanelContent() const;
};
