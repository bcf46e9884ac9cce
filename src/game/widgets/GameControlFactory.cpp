#include "game/widgets/GameControlFactory.h"

#include "game/gui/ControlFactory.h"
#include "game/storage/XmlElement.h"
#include "game/widgets/ControlledZGlassControl.h"
#include "game/widgets/MaskModalDialogControl.h"
#include "game/widgets/EffectViewerControl.h"
#include "game/widgets/MousePosControl.h"
#include "game/widgets/PulseControl.h"
#include "game/widgets/TooltipZoomControl.h"
#include "game/widgets/VideoMemoryControl.h"
#include "game/widgets/VideoPlayerControl.h"

void RegisterGameControls()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::GAME);
    // Rows: table.Add("ClassName", &MakeControl<ClassName>), one per class.
    table.Add("ControlledZGlassControl", &MakeControl<ControlledZGlassControl>);
    table.Add("MaskModalDialogControl", &MakeControl<MaskModalDialogControl>);
    (void)table;
    table.Add("TooltipZoomControl", &MakeControl<TooltipZoomControl>);
    table.Add("MousePosControl", &MakeControl<MousePosControl>);
    table.Add("EffectViewerControl", &MakeControl<EffectViewerControl>);
    table.Add("PulseControl", &MakeControl<PulseControl>);
    table.Add("VideoPlayerControl", &MakeControl<VideoPlayerControl>);
    table.Add("VideoMemoryControl", &MakeControl<VideoMemoryControl>);
}

ObjectSmartPointer<Control> GameControlFactory(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
{
    return CreateFromLink(ControlFactoryLink::GAME, parent, xe);
}

ObjectSmartPointer<Control> EmptyControlFactory(ObjectWeakPointer<Control>, ObjectWeakPointer<XmlElement> xe)
{
    // The name is read like every link reads it, and known to none.
    xe->GetName();
    return ObjectSmartPointer<Control>();
}
