/*
 * Works out how tall a speech panel must be from its line counts and the current font heights,
 * then adds a bottom margin whose choice differs between tutorials and dialogues.
 */
#include "game/gui/text/SpeechPanelHeight.h"

#include "game/media/render/RenderDevice.h"

namespace {

const char* const TEXT_FONT = "tutorial";
const char* const DESCRIPTION_FONT = "tutorial_italic";
// Bottom margins: room for the buttons, or a narrow rim.
const int BUTTONS_MARGIN = 70;
const int RIM_MARGIN = 15;

int LinesHeight(const SpeechPanelContent& content)
{
    RenderDevice& device = GetRenderDevice();
    int textHeight = device.GetFontHeight(TEXT_FONT);
    // With a text font 20 high and a description font 18 high, three text lines take 80 and two
    // description lines add 20 + 36, which makes 136.
    int height = textHeight * (content.textLines + 1);
    if (content.descriptionLines > 0)
        height += textHeight + content.descriptionLines * device.GetFontHeight(DESCRIPTION_FONT);
    return height;
}

} // namespace

int GetTutorialPanelHeight(const SpeechPanelContent& content)
{
    bool buttons = content.twoButton || content.transparentRects == 1;
    return LinesHeight(content) + (buttons ? BUTTONS_MARGIN : RIM_MARGIN);
}

int GetDialogPanelHeight(const SpeechPanelContent& content)
{
    // Differs from the tutorial rule when there are no transparent rectangles and no two buttons:
    // the tutorial takes the narrow rim, the dialogue the buttons' margin.
    bool rim = !content.twoButton && content.transparentRects >= 2;
    return LinesHeight(content) + (rim ? RIM_MARGIN : BUTTONS_MARGIN);
}
