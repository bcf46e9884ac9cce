#include "game/widgets/GameWidgets.h"

#include "game/gui/ControlFactory.h"
#include "game/widgets/FireWorkControl.h"
#include "game/widgets/MoneyEffectControl.h"
#include "game/widgets/ScreenCopyControl.h"
#include "game/widgets/ShowEffectControl.h"

void RegisterGameWidgets()
{
    ControlCreatorTable& own = GetControlTable(ControlFactoryLink::OWN);
    if (own.Has("ScreenCopyControl"))
        return;
    own.Add("ScreenCopyControl", &MakeControl<ScreenCopyControl>);

    ControlCreatorTable& widgets = GetControlTable(ControlFactoryLink::WIDGET);
    widgets.Add("MoneyEffectControl", &MakeControl<MoneyEffectControl>);
    widgets.Add("ShowEffectControl", &MakeControl<ShowEffectControl>);
    widgets.Add("FireWorkControl", &MakeControl<FireWorkControl>);
}
