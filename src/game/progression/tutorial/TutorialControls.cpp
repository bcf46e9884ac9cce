/*
 * Adds the creator of TutorialControl to the screen control table, leaving an entry already there
 * alone, so repeated calls do no harm.
 */
#include "game/progression/tutorial/TutorialControls.h"

#include "game/gui/factory/ControlFactory.h"
#include "game/progression/tutorial/TutorialControl.h"

void RegisterTutorialControls()
{
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCREEN);
    if (!table.Has("TutorialControl"))
        table.Add("TutorialControl", &MakeControl<TutorialControl>);
}
