#include "game/widgets/GameControlFactory.h"

#include "game/gui/ControlFactory.h"
#include "game/storage/XmlElement.h"
#include "game/widgets/ControlledZGlassControl.h"
#include "game/widgets/MaskModalDialogControl.h"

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
