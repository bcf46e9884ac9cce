#include "game/program/ProgramParts.h"

#include "game/controls/containers/ProgramLibraries.h"
#include "game/hiddenobject/FieldControls.h"
#include "game/hiddenobject/HiddenObjectLevels.h"
#include "game/hiddenobject/LevelPanelControls.h"
#include "game/hiddenobject/LevelScreenControls.h"
#include "game/hiddenobject/ProgramFieldParts.h"
#include "game/hiddenobject/SeahorseControls.h"
#include "game/hiddenobject/StatisticsScreenControls.h"
#include "game/movies/MovieControls.h"
#include "game/movies/MovieTextControls.h"
#include "game/progression/ChooseControls.h"
#include "game/progression/ChooseItems.h"
#include "game/progression/ProgressionControls.h"
#include "game/progression/ShopControls.h"
#include "game/progression/TutorialControls.h"
#include "game/tank/scene/TankControls.h"
#include "game/widgets/GameControlFactory.h"
#include "game/widgets/GameWidgets.h"

void InstallProgramParts()
{
    InstallProgramLibraries();
    RegisterGameWidgets();
    RegisterGameControls();
    RegisterMovieTextControls();
    RegisterTankControls();
    RegisterMovieControls();
    RegisterProgressionControls();
    RegisterChooseControls();
    RegisterChooseItems();
    RegisterLevelPanelControls();
    RegisterHiddenObjectLevels();
    RegisterLevelScreenControls();
    RegisterSeahorseControls();
    RegisterStatisticsScreenControls();
    RegisterFieldControls();
    InstallProgramFieldParts();
    RegisterShopControls();
    RegisterTutorialControls();
}
