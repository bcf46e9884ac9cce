/*
 * Adds one creator function to the game link's control table; a flag makes later calls return
 * without adding it again.
 */
#include "game/hiddenobject/fish/SeahorseControls.h"

#include "game/gui/factory/ControlFactory.h"
#include "game/hiddenobject/fish/FishContainerControl.h"

namespace {

bool seahorseControlsRegistered = false;

} // namespace

void RegisterSeahorseControls()
{
    if (seahorseControlsRegistered)
        return;
    seahorseControlsRegistered = true;
    GetControlTable(ControlFactoryLink::GAME).Add("FishContainerControl", &MakeControl<FishContainerControl>);
}
