/*
 * Puts creator functions for three screen controls into the game link's control table, each under
 * the name it is looked up by. A file-level flag makes every later call return before the table is
 * touched.
 */
#include "game/hiddenobject/fish/LevelScreenControls.h"

#include "game/gui/factory/ControlFactory.h"
#include "game/hiddenobject/fish/HintVesselCoverControl.h"
#include "game/hiddenobject/fish/HintsTitleControl.h"
#include "game/hiddenobject/fish/SimpleFishControl.h"

namespace {

bool registered = false;

} // namespace

void RegisterLevelScreenControls()
{
    if (registered)
        return;
    registered = true;
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::GAME);
    table.Add("SimpleFishControl", &MakeControl<SimpleFishControl>);
    table.Add("HintVesselCoverControl", &MakeControl<HintVesselCoverControl>);
    table.Add("HintsTitleControl", &MakeControl<HintsTitleControl>);
}
