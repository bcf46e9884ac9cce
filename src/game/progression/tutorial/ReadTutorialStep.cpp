#include "game/progression/tutorial/ReadTutorialStep.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/geometry/Math.h"
#include "game/movies/dialogs/PersDialogMessage.h"
#include "game/movies/dialogs/ReadDialogStep.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

// Nobody speaks: the tutorial shows no character for this name.
const char* const NO_SPEAKER = "None";
// The panel mesh: one column, six rows over the whole picture, so that the
// tutorial can bend it for its speaker later.
const int PANEL_COLUMNS = 1;
const int PANEL_ROWS = 6;
const float WHOLE_TEXTURE = 1.0f;

} // namespace

void ReadTutorialStep(PersDialogMessage& msg, ObjectWeakPointer<XmlElement> xe, int minHeight)
{
    // Required, though only the author reads it.
    xe->GetIntAttribute("msg");
    msg.sound = xe->GetStringAttributeOrDef("sound", PersDialogMessage::NO_SOUND);
    msg.pers = xe->GetStringAttributeOrDef("pers", NO_SPEAKER);

    if (xe->HasAttribute("panel"))
        msg.avatarMesh = ObjectSmartPointer<TextureMesh>(
            new TextureMesh(GetResourceManager().GetTexture(xe->GetStringAttribute("panel")), PANEL_COLUMNS, PANEL_ROWS,
                            WHOLE_TEXTURE, WHOLE_TEXTURE));

    ReadDialogStepContent(msg, xe);
    msg.height = Math::Max(minHeight, msg.GetTutorialHeight());
}
