#include "game/app/startup/StartUp.h"
#include "game/program/ProgramParts.h"

#include <string>
#include <vector>

// Started from the data folder, with the launcher's six values:
// corvale-zintra [music sound mouseExit showFps showTime clockType]
int main(int argc, char** argv)
{
    InstallProgramParts();
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return WinMain(arguments);
}
