#include "game/app/StartUp.h"
#include "game/controls/ProgramLibraries.h"
#include "game/movies/MovieTextControls.h"
#include "game/movies/MovieControls.h"
#include "game/progression/ProgressionControls.h"
#include "game/tank/TankControls.h"
#include "game/widgets/GameControlFactory.h"
#include "game/widgets/GameWidgets.h"

#include <string>
#include <vector>

// Started from the data folder, with the launcher's six values:
// corvale-zintra [music sound mouseExit showFps showTime clockType]
int main(int argc, char** argv)
{
    InstallProgramLibraries();
    RegisterGameWidgets();
    RegisterGameControls();
    RegisterMovieTextControls();
    RegisterTankControls();
    RegisterMovieControls();
    RegisterProgressionControls();
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return WinMain(arguments);
}
