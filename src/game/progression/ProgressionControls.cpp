#include "game/progression/ProgressionControls.h"

#include "game/gui/ControlFactory.h"

namespace {

bool registered = false;

} // namespace

void RegisterProgressionControls()
{
    if (registered)
        return;
    registered = true;
}
