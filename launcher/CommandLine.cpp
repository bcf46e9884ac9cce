#include "launcher/CommandLine.h"

#include "platform/win32/window/HostWindow.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace launcher {

namespace {

constexpr unsigned LARGEST_BEFORE_LAST_DIGIT = 100000000; // keeps handles to nine digits
constexpr std::size_t SWITCH_ONLY_LENGTH = 2;             // "/c"
constexpr std::size_t HANDLE_START = 3;                   // after "/c:"
// The host's options by their names after the one or two dashes.
constexpr char ROOT_OPTION[] = "root";
constexpr char WINDOW_OPTION[] = "window";
constexpr char WINDOW_ID_OPTION[] = "window-id";
// Options the daemon or a user may add that mean nothing to the launcher:
// the program draws its own frame rate as its settings say, and picks its
// own visual and size from the window it is given.
const std::vector<std::string> IGNORED_OPTIONS = {"fps", "install"};
const std::vector<std::string> IGNORED_OPTIONS_WITH_VALUE = {"visual", "geometry"};
// How people ask a command what it takes: the usual Linux words, and Windows' "/?".
const std::vector<std::string> HELP_WORDS = {"-h", "-help", "--help", "/?"};
constexpr char WORD_SEPARATOR = ' ';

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

bool IsOneOf(const std::string& name, const std::vector<std::string>& names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The name of an option written with one dash or two; "" for any other word.
std::string OptionName(const std::string& word)
{
    std::size_t dashes = word.compare(0, 2, "--") == 0 ? 2 : word.compare(0, 1, "-") == 0 ? 1 : 0;
    return dashes == 0 ? std::string() : word.substr(dashes);
}

// Every blank separates two words, so that joining them again gives the text.
std::vector<std::string> SplitAtBlanks(const std::string& text)
{
    std::vector<std::string> words;
    if (text.empty())
        return words;
    std::size_t begin = 0;
    for (std::size_t blank; (blank = text.find(WORD_SEPARATOR, begin)) != std::string::npos; begin = blank + 1)
        words.push_back(text.substr(begin, blank - begin));
    words.push_back(text.substr(begin));
    return words;
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i ? std::string(1, WORD_SEPARATOR) : std::string()) + words[i];
    return text;
}

LauncherCommand NotUnderstood(const std::string& what)
{
    LauncherCommand command;
    command.unknown = what;
    return command;
}

// What the host's options ask for.
struct HostOptions {
    bool given = false;
    bool root = false;
    bool ownWindow = false;
    unsigned long windowId = 0;
};

// The Windows screensaver switches, and the empty text.
LauncherCommand ParseSwitchText(const std::string& text, const char* xscreensaverWindow)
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
    } else {
        command.unknown = text;
    }
    return command;
}

} // namespace

const char* const ACCEPTED_FORMS =
    "\"/c\" or \"/c:<handle>\" (settings), \"/s\" (run), \"/p:<handle>\" (preview), \"/a:<handle>\" "
    "(\"-\" for \"/\", either case); \"-root\", \"-window\" and \"-window-id <id>\" (run; one dash or two); "
    "\"-fps\", \"-install\", \"-visual <v>\" and \"-geometry <g>\" are ignored; \"--help\" or \"-h\" lists them";

const char* const USAGE =
    "Usage: corvale-zintra-screensaver [form]\n"
    "  (nothing), /c, /c:<handle>   the settings dialog (owned by the window <handle>); with\n"
    "                               XSCREENSAVER_WINDOW set, nothing runs the screensaver there\n"
    "  /s                           run the screensaver (in XSCREENSAVER_WINDOW when it is set)\n"
    "  /p:<handle>, /l:<handle>     draw the preview into the window <handle>\n"
    "  /a:<handle>                  accepted, does nothing\n"
    "  -root                        run the screensaver on the root window (in XSCREENSAVER_WINDOW\n"
    "                               when it is set)\n"
    "  -window                      run the screensaver in a window of its own\n"
    "  -window-id <id>              run the screensaver in the window <id> (decimal or 0x hexadecimal)\n"
    "  -fps, -install, -visual <v>, -geometry <g>   ignored\n"
    "  -h, --help                   this text\n"
    "A switch may start with \"/\" or \"-\", in either case; a handle is 1 to 9 digits, after \":\" or a\n"
    "blank. The options of xscreensaver's hacks take one dash or two.\n";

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
    std::vector<std::string> words = SplitAtBlanks(text);
    if (std::find_first_of(words.begin(), words.end(), HELP_WORDS.begin(), HELP_WORDS.end()) != words.end()) {
        LauncherCommand help;
        help.mode = LauncherMode::Help;
        return help;
    }
    std::vector<std::string> rest;
    HostOptions host;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        std::string name = OptionName(word);
        bool hasValue = i + 1 < words.size() && !words[i + 1].empty();
        if (name == ROOT_OPTION) {
            host.given = host.root = true;
        } else if (name == WINDOW_OPTION) {
            host.given = host.ownWindow = true;
        } else if (name == WINDOW_ID_OPTION) {
            host.given = true;
            if (!hasValue || !ParseHostWindowId(words[i + 1], host.windowId))
                return NotUnderstood(hasValue ? word + WORD_SEPARATOR + words[i + 1] : word);
            ++i;
        } else if (IsOneOf(name, IGNORED_OPTIONS)) {
            continue;
        } else if (IsOneOf(name, IGNORED_OPTIONS_WITH_VALUE)) {
            if (!hasValue)
                return NotUnderstood(word);
            ++i;
        } else {
            rest.push_back(word);
        }
    }
    if (!host.given)
        return ParseSwitchText(Joined(rest), xscreensaverWindow);
    if (!rest.empty())
        return NotUnderstood(Joined(rest));

    LauncherCommand command;
    command.mode = LauncherMode::Run;
    unsigned long environmentId = 0;
    // A window named on the line wins; "-root" under xscreensaver means the
    // daemon's window, which covers the real root.
    if (host.windowId == 0 && host.root && xscreensaverWindow && ParseHostWindowId(xscreensaverWindow, environmentId))
        host.windowId = environmentId;
    if (host.windowId != 0) {
        command.host = HostWindow::Window;
        command.hostWindowId = host.windowId;
    } else {
        command.host = host.root ? HostWindow::Root : HostWindow::Own;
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
