#include "game/hiddenobject/fish/SeahorseControls.h"

#include "game/gui/factory/ControlFactory.h"
#include "game/hiddenobject/fish/FishContainerControl.h"

namespace {

bool registered = false;

} // namespace

void RegisterSeahorseControls()
{
    if (registered)
        return;
    registered = true;
    GetControlTable(ControlFactoryLink::GAME).Add("FishContainerControl", &MakeControl<FishContainerControl>);
}
