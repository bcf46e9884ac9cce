#pragma once
#include <string>

// The launcher's command line. Screensaver hosts start it with a mode switch:
// "/" or "-", a letter of either case, and for some modes ":" or a blank and
// a window handle. Linux hosts add their own forms on top, as every
// xscreensaver hack takes them, with one dash or two: "-root" (the window the
// environment variable XSCREENSAVER_WINDOW names, else the screen's root),
// "-window" (a window of its own), "-window-id <id>" (that window); and
// "-fps", "-install", "-visual <v>" and "-geometry <g>", which the daemon or
// a user may add and which change nothing here.
#include <vector>

namespace launcher {

enum class LauncherMode {
    Nothing,
    Configuration,
    Run,
    Preview,
    Applet,
    // "-h", "--help", "-help" or "/?": the accepted forms on standard output.
    Help,
};

// Where the program draws in the run mode.
enum class HostWindow {
    None,   // its own window, unless the environment names the host's
    Own,    // its own window, whatever the environment names
    Window, // the window hostWindowId
    Root,   // the screen's root window
};

struct LauncherCommand {
    LauncherMode mode = LauncherMode::Nothing;
    // The dialog's owner, the preview's parent or the applet's window; 0 is none.
    unsigned handle = 0;
    HostWindow host = HostWindow::None;
    unsigned long hostWindowId = 0;
    // For LauncherMode::Nothing: the arguments not understood, as given.
    std::string unknown;
};

// What the launcher accepts, for the message that names an argument it does not.
extern const char* const ACCEPTED_FORMS;
// The same, a form to a line, for a person who asks for help.
extern const char* const USAGE;

// One to nine decimal digits without a leading zero ("0" alone is 0).
bool ParseWindowHandle(const std::string& text, unsigned& handle);
bool ParseConfigSwitch(const std::string& text, unsigned& handle);
bool IsRunSwitch(const std::string& text);
bool ParsePreviewSwitch(const std::string& text, unsigned& handle);
bool ParseAppletSwitch(const std::string& text, unsigned& handle);

// An X window id as hosts write it: decimal, or "0x" and hexadecimal digits;
// never 0, at most 32 bits.
bool ParseHostWindowId(const std::string& text, unsigned long& id);

// The mode for the command-line text. Its words (split at every blank) that
// are host options are taken out first; the rest is read as the text of a
// switch, so the host's options may stand anywhere. The environment's window
// (null when XSCREENSAVER_WINDOW is not set) counts for an empty text, the
// form a Linux host uses, and for "-root"; every switch keeps its meaning. A
// host option beside a switch is not understood. A question for help, wherever
// it stands, is answered whatever else the line holds.
LauncherCommand ParseLauncherCommand(const std::string& text, const char* xscreensaverWindow);

// The text after the program name: the arguments joined by single blanks,
// so that "/c 123" reads the same whether it came as one argument or two.
std::string JoinArguments(int argc, const char* const* argv);

} // namespace launcher
