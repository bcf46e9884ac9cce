#pragma once
#include <string>

// The launcher's command line. Screensaver hosts start it with a mode switch:
// "/" or "-", a letter of either case, and for some modes ":" or a blank and
// a window handle. Linux hosts add their own forms on top: "-root",
// "-window-id <id>" and the environment variable XSCREENSAVER_WINDOW all mean
// "run into this window".
namespace launcher {

enum class LauncherMode {
    Nothing,
    Configuration,
    Run,
    Preview,
    Applet,
};

// Where the program draws in the run mode.
enum class HostWindow {
    None,   // its own window
    Window, // the window hostWindowId
    Root,   // the screen's root window
};

struct LauncherCommand {
    LauncherMode mode = LauncherMode::Nothing;
    // The dialog's owner, the preview's parent or the applet's window; 0 is none.
    unsigned handle = 0;
    HostWindow host = HostWindow::None;
    unsigned long hostWindowId = 0;
};

// One to nine decimal digits without a leading zero ("0" alone is 0).
bool ParseWindowHandle(const std::string& text, unsigned& handle);
bool ParseConfigSwitch(const std::string& text, unsigned& handle);
bool IsRunSwitch(const std::string& text);
bool ParsePreviewSwitch(const std::string& text, unsigned& handle);
bool ParseAppletSwitch(const std::string& text, unsigned& handle);

// An X window id as hosts write it: decimal, or "0x" and hexadecimal digits;
// never 0, at most 32 bits.
bool ParseHostWindowId(const std::string& text, unsigned long& id);

// The mode for the command-line text. The environment's window (null when
// XSCREENSAVER_WINDOW is not set) counts only for an empty text, the form a
// Linux host uses; every switch keeps its meaning.
LauncherCommand ParseLauncherCommand(const std::string& text, const char* xscreensaverWindow);

// The text after the program name: the arguments joined by single blanks,
// so that "/c 123" reads the same whether it came as one argument or two.
std::string JoinArguments(int argc, const char* const* argv);

} // namespace launcher
