/*
 * Ties the control names to the functions that build them, so the factory can create these
 * controls from a name.
 */
#include "game/hiddenobject/statistics/StatisticsScreenControls.h"

#include "game/gui/factory/ControlFactory.h"
#include "game/hiddenobject/targets/ISpyTargetsControl.h"
#include "game/hiddenobject/statistics/StatisticsControl.h"
#include "game/hiddenobject/statistics/StatisticsInnerControl.h"
#include "game/hiddenobject/statistics/StatisticsOuterControl.h"

namespace {

bool registered = false;

} // namespace

void RegisterStatisticsScreenControls()
{
    if (registered)
        return;
    // A repeated call returns above, so the four names are entered in the table a single time.
    registered = true;
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::GAME);
    table.Add("ISpyTargetsControl", &MakeControl<ISpyTargetsControl>);
    table.Add("StatisticsControl", &MakeControl<StatisticsControl>);
    table.Add("StatisticsInnerControl", &MakeControl<StatisticsInnerControl>);
    table.Add("StatisticsOuterControl", &MakeControl<StatisticsOuterControl>);
}
