#pragma once
#include "game/core/objects/ObjectWeakPointer.h"

class XmlElement;
struct PersDialogMessage;

// Fills the step from its element of a tutorial steps file (or the tutorial's
// cancel question): speaker (default "None"), voice, speech panel, the texts
// wrapped into lines, face, buttons, pause, arrow and click-through
// rectangles. The step's number "msg" must be there but is only the author's.
// The panel is at least minHeight tall. The button kind and the message sent
// on leaving the step belong to dialogues and stay as they were.
void ReadTutorialStep(PersDialogMessage& msg, ObjectWeakPointer<XmlElement> xe, int minHeight);
