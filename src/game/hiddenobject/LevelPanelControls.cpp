/*
 * Enters the info panel and the clock in the game's control table, each name paired with the
 * function that makes its control.
 */
#include "game/hiddenobject/LevelPanelControls.h"

#include "game/gui/factory/ControlFactory.h"
#include "game/hiddenobject/ISpyClockControl.h"
#include "game/hiddenobject/InfoPanelControl.h"

namespace {

bool registered = false;

} // namespace

void RegisterLevelPanelControls()
{
    // Repeated calls end here, so neither name is added twice.
    if (registered)
        return;
    registered = true;
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::GAME);
    table.Add("InfoPanelControl", &MakeControl<InfoPanelControl>);
    table.Add("ISpyClockControl", &MakeControl<ISpyClockControl>);
}
