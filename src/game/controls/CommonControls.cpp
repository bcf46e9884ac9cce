#include "game/controls/CommonControls.h"

#include "game/controls/BrighteningControl.h"
#include "game/controls/DarkeningControl.h"
#include "game/controls/MaskZGlassControl.h"
#include "game/controls/MessageZGlassControl.h"
#include "game/controls/MutableChildrenListControl.h"
#include "game/controls/StaticTextureControl.h"
#include "game/controls/TemplateInstanceControl.h"
#include "game/controls/XmlFileControl.h"
#include "game/controls/ZGlassControl.h"
#include "game/gui/ControlFactory.h"

void RegisterCommonControls()
{
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::COMMON);
    if (table.Has("XmlFileControl"))
        return;
    table.Add("XmlFileControl", &MakeControl<XmlFileControl>);
    table.Add("TemplateInstanceControl", &MakeControl<TemplateInstanceControl>);
    table.Add("MutableChildrenListControl", &MakeControl<MutableChildrenListControl>);
    table.Add("StaticTextureControl", &MakeControl<StaticTextureControl>);
    table.Add("ZGlassControl", &MakeControl<ZGlassControl>);
    table.Add("MaskZGlassControl", &MakeControl<MaskZGlassControl>);
    table.Add("MessageZGlassControl", &MakeControl<MessageZGlassControl>);
    table.Add("DarkeningControl", &MakeControl<DarkeningControl>);
    table.Add("BrighteningControl", &MakeControl<BrighteningControl>);
}
