/*
 * Prepares and shows the panel of a dialogue step: it supplies and bends the panel mesh, runs the
 * step's fades and writes its text. GivePanelMesh has to run before TextShift and DrawPanelText,
 * because both take the panel's width from the texture of msg.avatarMesh. The fades belong to the
 * caller and come in by reference, so AdvanceFade can empty the caller's own pointer.
 */
#include "game/movies/dialogs/SpeechPanelSteps.h"

#include "game/app/sound/SoundSystemImpl.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/render/TextureMesh.h"
#include "game/media/textures/Texture.h"
#include "game/movies/dialogs/BendSpeechPanelMesh.h"
#include "game/movies/dialogs/PersDialogMessage.h"

#include <algorithm>

namespace {

// The panel is a picture of one column and six rows.
const int PANEL_COLUMNS = 1;
const int PANEL_ROWS = 6;
const char* const APPEAR_SAMPLE = "hint_show";
const int LEFT_ALIGNED = 0;

void DrawCentred(RenderDevice& device, const std::string& font, int x, int y, const std::string& line)
{
    // The font name only measures the line; the caller must have set the same font on the device,
    // or the line lands off centre.
    device.DrawString(x - device.GetTextWidth(font, line) / 2, y, line, 1.0f, LEFT_ALIGNED, false);
}

} // namespace

void SpeechPanelSteps::GivePanelMesh(PersDialogMessage& msg, UsingPointer<Texture> panel)
{
    if (msg.avatarMesh == NULL)
        msg.avatarMesh = ObjectSmartPointer<TextureMesh>(new TextureMesh(panel, PANEL_COLUMNS, PANEL_ROWS, 1.0f, 1.0f));
    BendSpeechPanelMesh(*msg.avatarMesh.operator->(), msg.pers, msg.height);
}

bool SpeechPanelSteps::AdvanceFade(ObjectSmartPointer<FlarePosition>& fade, float dt)
{
    if (fade == NULL)
        return false;
    fade->Update(dt);
    if (!fade->IsFinished())
        return false;
    // Dropping the fade is what makes true come back once: the next call finds NULL and returns
    // false.
    fade = ObjectSmartPointer<FlarePosition>();
    return true;
}

void SpeechPanelSteps::AdvanceAppearingFade(ObjectSmartPointer<FlarePosition>& fade, float dt)
{
    if (fade == NULL)
        return;
    // Read before Update, so that the sample plays only on the update in which flaring begins.
    bool wasFlaring = fade->IsFlaring();
    fade->Update(dt);
    if (!wasFlaring && fade->IsFlaring())
        Sound::GetSoundSystem().PlaySample(APPEAR_SAMPLE, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}

int SpeechPanelSteps::TextShift(const PersDialogMessage& msg, int backX, int backWidth)
{
    int width = msg.avatarMesh->GetTexture()->GetRect().width;
    // With a panel 400 wide, a left picture 150 wide from -50 covers 100 of it and moves the text
    // by 50.
    if (msg.pers == PersDialogMessage::LEFT_SPEAKER)
        return std::clamp(backX + backWidth, 0, width) / 2;
    if (msg.pers == PersDialogMessage::RIGHT_SPEAKER)
        return -std::clamp(width - backX, 0, width) / 2;
    return 0;
}

void SpeechPanelSteps::DrawPanelText(RenderDevice& device, const PersDialogMessage& msg,
                                     const std::vector<std::string>& textLines)
{
    const char* const textFont = PersDialogMessage::TEXT_FONT;
    const char* const descriptionFont = PersDialogMessage::DESCRIPTION_FONT;
    int textHeight = device.GetFontHeight(textFont);
    int x = msg.avatarMesh->GetTexture()->GetRect().width / 2;
    // Lower lines have smaller y: at height 200 and line height 20, two text lines stand at 160
    // and 140, and the description starts at 100.
    int y = msg.height - 2 * textHeight;
    device.SetFont(textFont);
    for (const std::string& line : textLines) {
        DrawCentred(device, textFont, x, y, line);
        y -= textHeight;
    }
    // One empty line between the text and the description.
    y -= textHeight;
    int descHeight = device.GetFontHeight(descriptionFont);
    device.SetFont(descriptionFont);
    for (const std::string& line : msg.descLines) {
        DrawCentred(device, descriptionFont, x, y, line);
        y -= descHeight;
    }
}
