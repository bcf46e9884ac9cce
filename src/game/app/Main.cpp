#include "game/core/HtmlLog.h"

#include <cstdio>

// The program entry. The application frame (window, frame loop, screensaver
// mode) is still to come; until then the program says what the engine holds.
int main()
{
    OpenLog(false);
    LogLine("Corvale Zintra: engine foundation only; the screensaver is not built yet.");
    std::printf("Corvale Zintra\n"
                "Built so far: the core runtime (objects, failure reporting, log).\n"
                "The tank, the screens and the screensaver itself are not built yet.\n");
    return 0;
}
