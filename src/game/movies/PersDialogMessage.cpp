#include "game/movies/PersDialogMessage.h"

#include "game/gui/SpeechPanelHeight.h"

const char* const PersDialogMessage::OK_BUTTON = "ok";
const char* const PersDialogMessage::NEXT_BUTTON = "continue";
const char* const PersDialogMessage::NO_SOUND = "none";

int PersDialogMessage::GetHeight() const
{
    SpeechPanelContent content;
    content.textLines = int(textLines.size());
    content.descriptionLines = int(descLines.size());
    content.twoButton = twoButton;
    content.transparentRects = int(transparent.size());
    return GetDialogPanelHeight(content);
}
