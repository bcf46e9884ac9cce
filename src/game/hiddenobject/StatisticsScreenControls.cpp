/*
 * Enters the targets panel and the three statistics controls in the game's control table, so that
 * they can be created by name. A flag private to this file makes the registration happen once.
 */
#include "game/hiddenobject/StatisticsScreenControls.h"

#include "game/gui/factory/ControlFactory.h"
#include "game/hiddenobject/ISpyTargetsControl.h"
#include "game/hiddenobject/StatisticsControl.h"
#include "game/hiddenobject/StatisticsInnerControl.h"
#include "game/hiddenobject/StatisticsOuterControl.h"

namespace {

bool registered = false;

} // namespace

void RegisterStatisticsScreenControls()
{
    if (registered)
        return;
    // Raised before the table is touched, so a call arriving during registration would return at
    // once.
    registered = true;
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::GAME);
    table.Add("ISpyTargetsControl", &MakeControl<ISpyTargetsControl>);
    table.Add("StatisticsControl", &MakeControl<StatisticsControl>);
    table.Add("StatisticsInnerControl", &MakeControl<StatisticsInnerControl>);
    table.Add("StatisticsOuterControl", &MakeControl<StatisticsOuterControl>);
}
