#include "game/controls/CommonControls.h"

#include "game/controls/EffectShowingControl.h"
#include "game/controls/MutableChildrenListControl.h"
#include "game/controls/SequentialChildControl.h"
#include "game/controls/SequentialParentControl.h"
#include "game/controls/TemplateInstanceControl.h"
#include "game/controls/XmlFileControl.h"
#include "game/gui/ControlFactory.h"

void RegisterCommonControls()
{
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::COMMON);
    if (table.Has("XmlFileControl"))
        return;
    table.Add("XmlFileControl", &MakeControl<XmlFileControl>);
    table.Add("TemplateInstanceControl", &MakeControl<TemplateInstanceControl>);
    table.Add("MutableChildrenListControl", &MakeControl<MutableChildrenListControl>);
    table.Add("SequentialChildControl", &MakeControl<SequentialChildControl>);
    table.Add("SequentialParentControl", &MakeControl<SequentialParentControl>);
    table.Add("EffectShowingControl", &MakeControl<EffectShowingControl>);
}
