/*
 * Enters the fish, the hint vessel's lid and the hints title in the game's control table, under
 * the names by which they can be created.
 */
#include "game/hiddenobject/LevelScreenControls.h"

#include "game/gui/factory/ControlFactory.h"
#include "game/hiddenobject/HintVesselCoverControl.h"
#include "game/hiddenobject/HintsTitleControl.h"
#include "game/hiddenobject/SimpleFishControl.h"

namespace {

bool registered = false;

} // namespace

void RegisterLevelScreenControls()
{
    // A second call returns before touching the table, so callers need not track whether
    // registration has happened.
    if (registered)
        return;
    registered = true;
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::GAME);
    table.Add("SimpleFishControl", &MakeControl<SimpleFishControl>);
    table.Add("HintVesselCoverControl", &MakeControl<HintVesselCoverControl>);
    table.Add("HintsTitleControl", &MakeControl<HintsTitleControl>);
}
