/*
 * Sums up a dialog message as line, button and rectangle counts, from which the shared panel rule
 * derives its height.
 */
#include "game/movies/PersDialogMessage.h"

#include "game/gui/SpeechPanelHeight.h"

int PersDialogMessage::GetHeight() const
{
    SpeechPanelContent content;
    content.textLines = int(textLines.size());
    content.descriptionLines = int(descLines.size());
    content.twoButton = twoButton;
    content.transparentRects = int(transparent.size());
    return GetDialogPanelHeight(content);
}
