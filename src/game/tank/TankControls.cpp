#include "game/tank/TankControls.h"

#include "game/gui/ControlFactory.h"
#include "game/tank/FishControl.h"
#include "game/tank/ZOrderControl.h"

void RegisterTankControls()
{
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCENE);
    if (table.Has("ZOrderControl"))
        return;
    table.Add("ZOrderControl", &MakeControl<ZOrderControl>);
    RegisterFishControl();
}
