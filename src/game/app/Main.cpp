#include "game/core/HtmlLog.h"

#include <cstdio>

// The program entry. The application frame (settings, window, frame loop,
// screensaver mode) is still to come; until then the program says what the
// engine holds.
int main()
{
    OpenLog(false);
    LogLine("Corvale Zintra: engine foundation only; the screensaver is not built yet.");
    std::printf("Corvale Zintra\n"
                "Built so far: the core runtime (pooled objects and links, failure reporting, the log,\n"
                "value types, splines, text and file helpers), the XML model with its strict reader and\n"
                "safe save, the persistent store with players and variables, and the render device over\n"
                "OpenGL with its drawing state and device textures.\n"
                "Not built yet: the application frame, images and textures from files, fonts, GUI,\n"
                "the tank, the game screens and the screensaver launcher.\n");
    return 0;
}
