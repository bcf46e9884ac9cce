/*
 * Ties the name "ChooseControl" to its maker in the SCREEN control table, with a flag that lets
 * this happen once.
 */
#include "game/progression/choose/ChooseControls.h"

#include "game/gui/factory/ControlFactory.h"
#include "game/progression/choose/ChooseControl.h"

namespace {

bool registered = false;

} // namespace

void RegisterChooseControls()
{
    if (registered)
        return;
    registered = true;
    GetControlTable(ControlFactoryLink::SCREEN).Add("ChooseControl", &MakeControl<ChooseControl>);
}
