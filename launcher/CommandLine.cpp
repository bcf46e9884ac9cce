#include "launcher/CommandLine.h"

#include "platform/win32/HostWindow.h"

#include <cctype>

namespace launcher {

namespace {

constexpr unsigned LARGEST_BEFORE_LAST_DIGIT = 100000000; // keeps handles to nine digits
constexpr std::size_t SWITCH_ONLY_LENGTH = 2;             // "/c"
constexpr std::size_t HANDLE_START = 3;                   // after "/c:"
const std::string WINDOW_ID_OPTION = "-window-id ";
const std::string ROOT_OPTION = "-root";

bool IsSwitchCharacter(char c) { return c == '/' || c == '-'; }

bool IsLetter(char c, char lower) { return std::tolower(static_cast<unsigned char>(c)) == lower; }

// The switch character and one of the letters.
bool HasSwitch(const std::string& text, const char* letters)
{
    if (text.size() < SWITCH_ONLY_LENGTH || !IsSwitchCharacter(text[0]))
        return false;
    for (const char* letter = letters; *letter; ++letter)
        if (IsLetter(text[1], *letter))
            return true;
    return false;
}

// A switch, one of the letters, ":" or a blank, and a handle.
bool ParseSwitchWithHandle(const std::string& text, const char* letters, unsigned& handle)
{
    if (text.size() <= HANDLE_START || !HasSwitch(text, letters))
        return false;
    if (text[2] != ':' && text[2] != ' ')
        return false;
    return ParseWindowHandle(text.substr(HANDLE_START), handle);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool ParseWindowHandle(const std::string& text, unsigned& handle)
{
    if (text.empty() || !IsDigit(text[0]))
        return false;
    unsigned number = unsigned(text[0] - '0');
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return false;
        if (number == 0 || number >= LARGEST_BEFORE_LAST_DIGIT)
            return false;
        number = number * 10 + unsigned(text[i] - '0');
    }
    handle = number;
    return true;
}

bool ParseConfigSwitch(const std::string& text, unsigned& handle)
{
    if (text.empty() || (text.size() == SWITCH_ONLY_LENGTH && HasSwitch(text, "c"))) {
        handle = 0;
        return true;
    }
    return ParseSwitchWithHandle(text, "c", handle);
}

bool IsRunSwitch(const std::string& text) { return text.size() == SWITCH_ONLY_LENGTH && HasSwitch(text, "s"); }

bool ParsePreviewSwitch(const std::string& text, unsigned& handle) { return ParseSwitchWithHandle(text, "pl", handle); }

bool ParseAppletSwitch(const std::string& text, unsigned& handle) { return ParseSwitchWithHandle(text, "a", handle); }

// The program reads the id the launcher passes on with the same rule.
bool ParseHostWindowId(const std::string& text, unsigned long& id) { return win32::ParseHostWindowId(text, id); }

LauncherCommand ParseLauncherCommand(const std::string& text, const char* xscreensaverWindow)
{
    LauncherCommand command;
    unsigned long id = 0;
    if (text.empty() && xscreensaverWindow && ParseHostWindowId(xscreensaverWindow, id)) {
        command.mode = LauncherMode::Run;
        command.host = HostWindow::Window;
        command.hostWindowId = id;
    } else if (ParseConfigSwitch(text, command.handle)) {
        command.mode = LauncherMode::Configuration;
    } else if (IsRunSwitch(text)) {
        command.mode = LauncherMode::Run;
    } else if (ParsePreviewSwitch(text, command.handle)) {
        command.mode = LauncherMode::Preview;
    } else if (ParseAppletSwitch(text, command.handle)) {
        command.mode = LauncherMode::Applet;
    } else if (text == ROOT_OPTION) {
        command.mode = LauncherMode::Run;
        command.host = HostWindow::Root;
    } else if (text.compare(0, WINDOW_ID_OPTION.size(), WINDOW_ID_OPTION) == 0 &&
               ParseHostWindowId(text.substr(WINDOW_ID_OPTION.size()), id)) {
        command.mode = LauncherMode::Run;
        command.host = HostWindow::Window;
        command.hostWindowId = id;
    }
    return command;
}

std::string JoinArguments(int argc, const char* const* argv)
{
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            text += ' ';
        text += argv[i];
    }
    return text;
}

} // namespace launcher
