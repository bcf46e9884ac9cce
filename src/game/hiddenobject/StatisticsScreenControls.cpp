#include "game/hiddenobject/StatisticsScreenControls.h"

#include "game/gui/ControlFactory.h"
#include "game/hiddenobject/ISpyTargetsControl.h"

namespace {

bool registered = false;

} // namespace

void RegisterStatisticsScreenControls()
{
    if (registered)
        return;
    registered = true;
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::GAME);
    table.Add("ISpyTargetsControl", &MakeControl<ISpyTargetsControl>);
}
