/*
 * Adds creators for two level-panel controls to the game's control table, each under the name it
 * is looked up by; a flag makes repeat calls do nothing.
 */
#include "game/hiddenobject/clock/LevelPanelControls.h"

#include "game/gui/factory/ControlFactory.h"
#include "game/hiddenobject/clock/ISpyClockControl.h"
#include "game/hiddenobject/clock/InfoPanelControl.h"

namespace {

bool registered = false;

} // namespace

void RegisterLevelPanelControls()
{
    if (registered)
        return;
    registered = true;
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::GAME);
    table.Add("InfoPanelControl", &MakeControl<InfoPanelControl>);
    table.Add("ISpyClockControl", &MakeControl<ISpyClockControl>);
}
