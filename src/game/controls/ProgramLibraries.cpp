#include "game/controls/ProgramLibraries.h"

#include "game/controls/CommonControls.h"
#include "game/gui/ApplicationGui.h"

void InstallProgramLibraries()
{
    RegisterCommonControls();
    ApplicationGui::Install();
}
