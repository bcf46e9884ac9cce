/*
 * Adds the search field's creator to the game's control table on the first call; later calls
 * return at the flag.
 */
#include "game/hiddenobject/field/FieldControls.h"

#include "game/gui/factory/ControlFactory.h"
#include "game/hiddenobject/field/ISpyFieldControl.h"

namespace {

bool registered = false;

} // namespace

void RegisterFieldControls()
{
    if (registered)
        return;
    registered = true;
    GetControlTable(ControlFactoryLink::GAME).Add("ISpyFieldControl", &MakeControl<ISpyFieldControl>);
}
