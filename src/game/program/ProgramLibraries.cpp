#include "game/program/ProgramLibraries.h"

#include "game/app/scripts/ScriptMap.h"
#include "game/controls/animation/wrap_LayeredAnimation.h"
#include "game/controls/containers/CommonControls.h"
#include "game/gui/tree/ApplicationGui.h"

void InstallProgramLibraries()
{
    RegisterCommonControls();
    ApplicationGui::Install();
    ScriptMap::AddBindings(&BindLayeredAnimationLua);
}
