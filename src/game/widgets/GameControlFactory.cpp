/*
 * Fills the game link's table with pairs of a name and a creator, and looks controls up in that
 * link. RegisterGameControls has to run before GameControlFactory can find these rows, since the
 * lookup goes by the names entered there. EmptyControlFactory takes the same arguments but touches
 * no table.
 */
#include "game/widgets/GameControlFactory.h"

#include "game/gui/factory/ControlFactory.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/widgets/switched/ColorControl.h"
#include "game/widgets/switched/ControllableButtonControl.h"
#include "game/widgets/switched/ControlledZGlassControl.h"
#include "game/widgets/EffectViewerControl.h"
#include "game/widgets/switched/IfControl.h"
#include "game/widgets/switched/MaskModalDialogControl.h"
#include "game/widgets/switched/MessageDrawControl.h"
#include "game/widgets/MousePosControl.h"
#include "game/widgets/pulsing/PulseControl.h"
#include "game/widgets/textures/SmoothTextureChangerControl.h"
#include "game/widgets/pulsing/TooltipZoomControl.h"
#include "game/widgets/textures/VerticalStretchTextureControl.h"
#include "game/widgets/VideoMemoryControl.h"
#include "game/widgets/effects/VideoPlayerControl.h"

void RegisterGameControls()
{
    // The flag lasts for the whole run and is set before the rows go in, so a second call returns
    // before it reaches the table and adds no name twice.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::GAME);
    // Rows: table.Add("ClassName", &MakeControl<ClassName>), one per class.
    table.Add("ControlledZGlassControl", &MakeControl<ControlledZGlassControl>);
    // The string is the key and the template argument the class. The compiler does not compare the
    // two, so a mistyped name still builds, but the class cannot be found under its own name.
    table.Add("MaskModalDialogControl", &MakeControl<MaskModalDialogControl>);
    table.Add("TooltipZoomControl", &MakeControl<TooltipZoomControl>);
    table.Add("MousePosControl", &MakeControl<MousePosControl>);
    table.Add("EffectViewerControl", &MakeControl<EffectViewerControl>);
    table.Add("PulseControl", &MakeControl<PulseControl>);
    table.Add("VideoPlayerControl", &MakeControl<VideoPlayerControl>);
    table.Add("VideoMemoryControl", &MakeControl<VideoMemoryControl>);
    table.Add("ControllableButtonControl", &MakeControl<ControllableButtonControl>);
    table.Add("SmoothTextureChangerControl", &MakeControl<SmoothTextureChangerControl>);
    table.Add("ColorControl", &MakeControl<ColorControl>);
    table.Add("MessageDrawControl", &MakeControl<MessageDrawControl>);
    table.Add("IfControl", &MakeControl<IfControl>);
    table.Add("VerticalStretchTextureControl", &MakeControl<VerticalStretchTextureControl>);
}

ObjectSmartPointer<Control> GameControlFactory(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
{
    return CreateFromLink(ControlFactoryLink::GAME, parent, xe);
}

ObjectSmartPointer<Control> EmptyControlFactory(ObjectWeakPointer<Control>, ObjectWeakPointer<XmlElement> xe)
{
    // The name is read like every link reads it, and known to none.
    xe->GetName();
    // A default-built pointer is the empty answer, as for a name the game link does not know.
    return ObjectSmartPointer<Control>();
}
