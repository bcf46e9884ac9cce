#include "game/program/ProgramParts.h"

#include "game/hiddenobject/field/FieldControls.h"
#include "game/hiddenobject/levels/HiddenObjectLevels.h"
#include "game/hiddenobject/clock/LevelPanelControls.h"
#include "game/hiddenobject/fish/LevelScreenControls.h"
#include "game/hiddenobject/field/ProgramFieldParts.h"
#include "game/hiddenobject/fish/SeahorseControls.h"
#include "game/hiddenobject/statistics/StatisticsScreenControls.h"
#include "game/movies/player/MovieControls.h"
#include "game/movies/subtitles/MovieTextControls.h"
#include "game/program/ProgramLibraries.h"
#include "game/progression/choose/ChooseControls.h"
#include "game/progression/choose/ChooseItems.h"
#include "game/progression/ProgressionControls.h"
#include "game/progression/shop/ShopControls.h"
#include "game/progression/tutorial/TutorialControls.h"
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
