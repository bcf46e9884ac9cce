#include "game/controls/CommonControls.h"

#include "game/controls/MutableChildrenListControl.h"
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
}
