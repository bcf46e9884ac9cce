#include "game/widgets/GameWidgets.h"

#include "game/gui/ControlFactory.h"
#include "game/widgets/BlinkingRay.h"
#include "game/widgets/ExpandingControl.h"
#include "game/widgets/ExpandingTextureControl.h"
#include "game/widgets/FireWorkControl.h"
#include "game/widgets/McMovableTextureControl.h"
#include "game/widgets/McStaticTextureControl.h"
#include "game/widgets/MoneyEffectControl.h"
#include "game/widgets/ScreenCopyControl.h"
#include "game/widgets/ShowEffectControl.h"
#include "game/widgets/ShowTipsControl.h"

void RegisterGameWidgets()
{
    ControlCreatorTable& own = GetControlTable(ControlFactoryLink::OWN);
    if (own.Has("ScreenCopyControl"))
        return;
    own.Add("ExpandingTextureControl", &MakeControl<ExpandingTextureControl>);
    own.Add("McStaticTextureControl", &MakeControl<McStaticTextureControl>);
    own.Add("McMovableTextureControl", &MakeControl<McMovableTextureControl>);
    own.Add("ScreenCopyControl", &MakeControl<ScreenCopyControl>);

    ControlCreatorTable& widgets = GetControlTable(ControlFactoryLink::WIDGET);
    widgets.Add("MoneyEffectControl", &MakeControl<MoneyEffectControl>);
    widgets.Add("ShowEffectControl", &MakeControl<ShowEffectControl>);
    widgets.Add("FireWorkControl", &MakeControl<FireWorkControl>);
    widgets.Add("BlinkingRay", &MakeControl<BlinkingRay>);
    widgets.Add("ShowTipsControl", &MakeControl<ShowTipsControl>);
    widgets.Add("ExpandingControl", &MakeControl<ExpandingControl>);
}
