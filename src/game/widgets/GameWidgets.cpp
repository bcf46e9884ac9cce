/*
 * Fills two tables of the control factory, OWN and WIDGET, with pairs of a name and a creator. A
 * single function does it in one pass: it looks in the OWN table for one known row and, if that is
 * missing, adds the rows of both tables. No flag is kept here, because the tables themselves show
 * that the work is done. The widget headers are needed since MakeControl is instantiated with each
 * class.
 */
#include "game/widgets/GameWidgets.h"

#include "game/gui/factory/ControlFactory.h"
#include "game/widgets/pulsing/ArrowControl.h"
#include "game/widgets/basket/BasketControl.h"
#include "game/widgets/textures/BlinkingRay.h"
#include "game/widgets/pulsing/BlinkingTextureControl.h"
#include "game/widgets/pulsing/ClickToStartControl.h"
#include "game/widgets/textures/CrabControl.h"
#include "game/widgets/textures/CupAnimationControl.h"
#include "game/widgets/pulsing/ExpandingControl.h"
#include "game/widgets/textures/ExpandingTextureControl.h"
#include "game/widgets/effects/FireWorkControl.h"
#include "game/widgets/pulsing/FiveStarsControl.h"
#include "game/widgets/pulsing/FlashingStringControl.h"
#include "game/widgets/textures/FrameChangerControl.h"
#include "game/widgets/panel/GamePanelControl.h"
#include "game/widgets/panel/IfMoneyControl.h"
#include "game/widgets/panel/MoneyControl.h"
#include "game/widgets/textures/McMovableTextureControl.h"
#include "game/widgets/textures/McStaticTextureControl.h"
#include "game/widgets/panel/MoneyEffectControl.h"
#include "game/widgets/panel/PiratesBellControl.h"
#include "game/widgets/panel/ReplaceTextByCurTankControl.h"
#include "game/widgets/effects/ScreenCopyControl.h"
#include "game/widgets/effects/ShowEffectControl.h"
#include "game/widgets/panel/SimpleTimeCounter.h"
#include "game/widgets/panel/SmartMoveControl.h"
#include "game/widgets/panel/StretchPanelControl.h"
#include "game/widgets/panel/TimerControl.h"
#include "game/widgets/pulsing/ShowTipsControl.h"

void RegisterGameWidgets()
{
    ControlCreatorTable& own = GetControlTable(ControlFactoryLink::OWN);
    // This one row stands for the whole registration. It must stay in the OWN table under this
    // exact name: if it were renamed or moved to the WIDGET table without changing the check, a
    // second call would add all the rows again.
    if (own.Has("ScreenCopyControl"))
        return;
    own.Add("ExpandingTextureControl", &MakeControl<ExpandingTextureControl>);
    own.Add("McStaticTextureControl", &MakeControl<McStaticTextureControl>);
    own.Add("McMovableTextureControl", &MakeControl<McMovableTextureControl>);
    own.Add("ScreenCopyControl", &MakeControl<ScreenCopyControl>);
    own.Add("FiveStarsControl", &MakeControl<FiveStarsControl>);
    own.Add("ArrowControl", &MakeControl<ArrowControl>);

    // These rows have no check of their own and rely on the return above, which looks at the OWN
    // table alone. A new row is covered too, as long as it is added after that check.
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
    // Keys follow the class name letter for letter, also where it does not end in "Control", as
    // here and for BlinkingRay.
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
