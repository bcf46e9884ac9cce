/*
 * Reduces a dialogue step to the counts its panel height depends on, so that the dialogue and
 * tutorial heights are both worked out from the same content.
 */
#include "game/movies/dialogs/PersDialogMessage.h"

SpeechPanelContent PersDialogMessage::GetPanelContent() const
{
    SpeechPanelContent content;
    content.textLines = int(textLines.size());
    content.descriptionLines = int(descLines.size());
    content.twoButton = twoButton;
    content.transparentRects = int(transparent.size());
    return content;
}

int PersDialogMessage::GetHeight() const { return GetDialogPanelHeight(GetPanelContent()); }

int PersDialogMessage::GetTutorialHeight() const { return GetTutorialPanelHeight(GetPanelContent()); }
