#include "game/movies/dialogs/SpeechPanelSteps.h"

#include "game/app/sound/SoundSystemImpl.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/media/render/TextureMesh.h"
#include "game/media/textures/Texture.h"
#include "game/movies/dialogs/BendSpeechPanelMesh.h"
#include "game/movies/dialogs/PersDialogMessage.h"

namespace {

// The panel is a picture of one column and six rows.
const int PANEL_COLUMNS = 1;
const int PANEL_ROWS = 6;
const char* const APPEAR_SAMPLE = "hint_show";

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
    fade = ObjectSmartPointer<FlarePosition>();
    return true;
}

void SpeechPanelSteps::AdvanceAppearingFade(ObjectSmartPointer<FlarePosition>& fade, float dt)
{
    if (fade == NULL)
        return;
    bool wasFlaring = fade->IsFlaring();
    fade->Update(dt);
    if (!wasFlaring && fade->IsFlaring())
        Sound::GetSoundSystem().PlaySample(APPEAR_SAMPLE, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}
