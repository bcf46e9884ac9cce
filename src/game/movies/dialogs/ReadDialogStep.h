#pragma once
#include "game/core/objects/ObjectWeakPointer.h"

class XmlElement;
struct PersDialogMessage;

// The width in pixels that a step's texts are wrapped to, unless its panel
// asks for less.
constexpr int DIALOG_TEXT_WIDTH = 300;

// The part of a step that every steps file reads alike: the text (literal or
// from its string resource) and the description wrapped into lines, face,
// buttons, pause, arrow and click-through rectangles.
void ReadDialogStepContent(PersDialogMessage& msg, ObjectWeakPointer<XmlElement> xe, int textWidth = DIALOG_TEXT_WIDTH);

// Fills the step from its element of a steps file: speaker, voice, face, the
// texts wrapped into lines, buttons, pause, arrow, click-through rectangles
// and the message sent on leaving it. The panel is at least minHeight tall.
// The texts are wrapped to textWidth. The step's id and its panel mesh are
// left to the caller.
void ReadDialogStep(PersDialogMessage& msg, ObjectWeakPointer<XmlElement> xe, int minHeight,
                    int textWidth = DIALOG_TEXT_WIDTH);
