/*
 * Registers the common controls, then installs the application's gui and adds the layered
 * animation's Lua bindings.
 */
#include "game/controls/ProgramLibraries.h"

#include "game/app/ScriptMap.h"
#include "game/controls/CommonControls.h"
#include "game/controls/wrap_LayeredAnimation.h"
#include "game/gui/ApplicationGui.h"

void InstallProgramLibraries()
{
    RegisterCommonControls();
    ApplicationGui::Install();
    ScriptMap::AddBindings(&BindLayeredAnimationLua);
}
