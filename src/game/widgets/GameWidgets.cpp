#include "game/widgets/GameWidgets.h"

#include "game/gui/factory/ControlFactory.h"
#include "game/widgets/ArrowControl.h"
#include "game/widgets/BasketControl.h"
#include "game/widgets/BlinkingRay.h"
#include "game/widgets/BlinkingTextureControl.h"
#include "game/widgets/ClickToStartControl.h"
#include "game/widgets/CrabControl.h"
#include "game/widgets/CupAnimationControl.h"
#include "game/widgets/ExpandingControl.h"
#include "game/widgets/ExpandingTextureControl.h"
#include "game/widgets/FireWorkControl.h"
#include "game/widgets/FiveStarsControl.h"
#include "game/widgets/FlashingStringControl.h"
#include "game/widgets/FrameChangerControl.h"
#include "game/widgets/GamePanelControl.h"
#include "game/widgets/IfMoneyControl.h"
#include "game/widgets/MoneyControl.h"
#include "game/widgets/McMovableTextureControl.h"
#include "game/widgets/McStaticTextureControl.h"
#include "game/widgets/MoneyEffectControl.h"
#include "game/widgets/PiratesBellControl.h"
#include "game/widgets/ReplaceTextByCurTankControl.h"
#include "game/widgets/ScreenCopyControl.h"
#include "game/widgets/ShowEffectControl.h"
#include "game/widgets/SimpleTimeCounter.h"
#include "game/widgets/SmartMoveControl.h"
#include "game/widgets/StretchPanelControl.h"
#include "game/widgets/TimerControl.h"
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
    own.Add("FiveStarsControl", &MakeControl<FiveStarsControl>);
    own.Add("ArrowControl", &MakeControl<ArrowControl>);

    ControlCreatorTable& widgets = GetControlTable(ControlFactoryLink::WIDGET);
    widgets.Add("MoneyEffectControl", &MakeControl<MoneyEffectControl>);
    widgets.Add("ShowEffectControl", &MakeControl<ShowEffectControl>);
    widgets.Add("FireWorkControl", &MakeControl<FireWorkControl>);
    widgets.Add("BlinkingRay", &MakeControl<BlinkingRay>);
    widgets.Add("ClickToStartControl", &MakeControl<ClickToStartControl>);
    widgets.Add("FlashingStringControl", &MakeControl<FlashingStringControl>);
    widgets.Add("BlinkingTextureControl", &MakeControl<BlinkingTextureControl>);
    widgets.Add("CrabControl", &MakeControl<CrabControl>);
    widgets.Add("FrameChangerControl", &MakeControl<FrameChangerControl>);
    widgets.Add("GamePanelControl", &MakeControl<GamePanelControl>);
    widgets.Add("SimpleTimeCounter", &MakeControl<SimpleTimeCounter>);
    widgets.Add("TimerControl", &MakeControl<TimerControl>);
    widgets.Add("SmartMoveControl", &MakeControl<SmartMoveControl>);
    widgets.Add("ReplaceTextByCurTankControl", &MakeControl<ReplaceTextByCurTankControl>);
    widgets.Add("IfMoneyControl", &MakeControl<IfMoneyControl>);
    widgets.Add("MoneyControl", &MakeControl<MoneyControl>);
    widgets.Add("StretchPanelControl", &MakeControl<StretchPanelControl>);
    widgets.Add("PiratesBellControl", &MakeControl<PiratesBellControl>);
    widgets.Add("CupAnimationControl", &MakeControl<CupAnimationControl>);
    widgets.Add("ShowTipsControl", &MakeControl<ShowTipsControl>);
    widgets.Add("ExpandingControl", &MakeControl<ExpandingControl>);
    widgets.Add("BasketControl", &MakeControl<BasketControl>);
}
