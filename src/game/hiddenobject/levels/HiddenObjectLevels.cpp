/*
 * Adds the two level definitions to the game objects' table.
 */
#include "game/hiddenobject/levels/HiddenObjectLevels.h"

#include "game/gui/factory/DefinitionFactory.h"
#include "game/hiddenobject/levels/Locations.h"
#include "game/hiddenobject/levels/ObjectsVisibility.h"

void RegisterHiddenObjectLevels()
{
    static bool registered = false;
    // Later calls leave here, so neither name is entered in the table twice.
    if (registered)
        return;
    registered = true;
    DefinitionCreatorTable& table = GetDefinitionTable(DefinitionFactoryLink::GAME_OBJECTS);
    table.Add("Locations", &MakeDefinition<Locations>);
    table.Add("ObjectsVisibility", &MakeDefinition<ObjectsVisibility>);
}
