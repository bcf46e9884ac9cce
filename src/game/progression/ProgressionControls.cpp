#include "game/progression/ProgressionControls.h"

#include "game/gui/ControlFactory.h"
#include "game/progression/CupRenderControl.h"

namespace {

bool registered = false;

} // namespace

void RegisterProgressionControls()
{
    if (registered)
        return;
    registered = true;
    GetControlTable(ControlFactoryLink::SCREEN).Add("CupRenderControl", &MakeControl<CupRenderControl>);
}
