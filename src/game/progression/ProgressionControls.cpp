#include "game/progression/ProgressionControls.h"

#include "game/gui/factory/ControlFactory.h"
#include "game/progression/shop/CupRenderControl.h"
#include "game/progression/loading/LevelLoadingControl.h"
#include "game/progression/dialogs/OptionsDispatcherControl.h"
#include "game/progression/dialogs/PlayersDispatcherControl.h"
#include "game/progression/TankIndicatorPercentControl.h"

namespace {

bool registered = false;

} // namespace

void RegisterProgressionControls()
{
    if (registered)
        return;
    registered = true;
    GetControlTable(ControlFactoryLink::OWN).Add("PlayersDispatcherControl", &MakeControl<PlayersDispatcherControl>);
    GetControlTable(ControlFactoryLink::SCREEN).Add("CupRenderControl", &MakeControl<CupRenderControl>);
    GetControlTable(ControlFactoryLink::SCREEN).Add("LevelLoadingControl", &MakeControl<LevelLoadingControl>);
    GetControlTable(ControlFactoryLink::OWN).Add("OptionsDispatcherControl", &MakeControl<OptionsDispatcherControl>);
    GetControlTable(ControlFactoryLink::SCREEN)
        .Add("TankIndicatorPercentControl", &MakeControl<TankIndicatorPercentControl>);
}
