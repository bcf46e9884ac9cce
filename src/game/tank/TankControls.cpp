/*
 * Enters the tank's controls and definitions in the factory tables, so that they can be made by
 * name. It fills the scene controls, the screen controls and the definitions in turn, and may be
 * called more than once.
 */
#include "game/tank/TankControls.h"

#include "game/gui/ControlFactory.h"
#include "game/gui/DefinitionFactory.h"
#include "game/tank/BackGroundDefinition.h"
#include "game/tank/BubblesBackGround.h"
#include "game/tank/ExtendedWaterPlantControl.h"
#include "game/tank/ShopFishDatabase.h"
#include "game/tank/FishControl.h"
#include "game/tank/GameLogoControl.h"
#include "game/tank/InsertWaterPlantControl.h"
#include "game/tank/MeshAnimatedControl.h"
#include "game/tank/SunHole.h"
#include "game/tank/ZOrderControl.h"

void RegisterTankControls()
{
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCENE);
    // This one name stands for the whole set: once it is in the scene table, a later call returns
    // before touching the other tables.
    if (table.Has("ZOrderControl"))
        return;
    table.Add("ZOrderControl", &MakeControl<ZOrderControl>);
    // Stands behind the guard above, so a repeated call does not run it again.
    RegisterFishControl();
    table.Add("ExtendedWaterPlantControl", &MakeControl<ExtendedWaterPlantControl>);
    table.Add("InsertWaterPlantControl", &MakeControl<InsertWaterPlantControl>);
    // The menu screens' decorations.
    table.Add("MeshAnimatedControl", &MakeControl<MeshAnimatedControl>);
    table.Add("SunHole", &MakeControl<SunHole>);
    ControlCreatorTable& screen = GetControlTable(ControlFactoryLink::SCREEN);
    screen.Add("GameLogoControl", &MakeControl<GameLogoControl>);
    screen.Add("BubblesBackGround", &MakeControl<BubblesBackGround>);
    DefinitionCreatorTable& definitions = GetDefinitionTable(DefinitionFactoryLink::OWN);
    // Each definition has its own test, so a name already present keeps its entry while the other
    // can still be added.
    if (!definitions.Has("BackGroundDefinition"))
        definitions.Add("BackGroundDefinition", &MakeDefinition<BackGroundDefinition>);
    if (!definitions.Has("ShopContent"))
        definitions.Add("ShopContent", &MakeDefinition<ShopFishDatabase>);
}
