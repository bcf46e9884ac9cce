#pragma once
#include "game/core/ObjectWeakPointer.h"

class XmlElement;
struct PersDialogMessage;

// The width in pixels that a step's texts are wrapped to.
constexpr int DIALOG_TEXT_WIDTH = 300;

// Fills the step from its element of a steps file: speaker, voice, face, the
// texts wrapped into lines, buttons, pause, arrow, click-through rectangles
// and the message sent on leaving it. The panel is at least minHeight tall.
// The step's id and its panel mesh are left to the caller.
void ReadDialogStep(PersDialogMessage& msg, ObjectWeakPointer<XmlElement> xe, int minHeight);
