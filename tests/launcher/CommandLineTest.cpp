/*
 * Checks how the launcher turns its command line, and a window id that a host may leave in the
 * environment, into a mode, a window and the text it did not understand. The tests are tables of
 * input and expected result, run through the parser one row at a time. They go from the bare
 * handle parser through the slash switches and the host's options to help, and end with the
 * joining of the argument vector into the one text that the parser reads. A line that is not
 * understood as a whole gives no mode, no window and a zero id.
 */
#include "launcher/CommandLine.h"

#include <gtest/gtest.h>

#include <string>

namespace CZ_TEST_FILE {

using namespace launcher;

// A handle is one to nine decimal digits without a leading zero, except for 0 itself. Nine digits
// at most keep the value, up to 999999999, within a 32-bit unsigned.
TEST(CommandLineTest, WindowHandles)
{
    struct Case {
        const char* text;
        bool parses;
        unsigned handle;
    };
    const Case cases[] = {
        {"0", true, 0},
        {"7", true, 7},
        {"4711", true, 4711},
        {"123456789", true, 123456789},
        {"999999999", true, 999999999},
        // Ten digits, a leading zero, a sign, a blank or anything not a digit.
        {"1234567890", false, 77},
        {"012", false, 77},
        {"00", false, 77},
        {"", false, 77},
        {" 12", false, 77},
        {"12 ", false, 77},
        {"-1", false, 77},
        {"+1", false, 77},
        {"12a", false, 77},
        {"0x10", false, 77},
    };
    for (const Case& c : cases) {
        // 77 is a marker: the rows that fail expect it back, which proves that the parser leaves
        // the caller's variable alone unless the whole text is valid.
        unsigned handle = 77;
        EXPECT_EQ(ParseWindowHandle(c.text, handle), c.parses) << c.text;
        EXPECT_EQ(handle, c.handle) << c.text;
    }
}

TEST(CommandLineTest, ModesOfTheSwitches)
{
    struct Case {
        const char* text;
        LauncherMode mode;
        unsigned handle;
    };
    const LauncherMode config = LauncherMode::Configuration, run = LauncherMode::Run, preview = LauncherMode::Preview,
                       applet = LauncherMode::Applet, nothing = LauncherMode::Nothing;
    // A switch is a slash or dash and one letter in either case, then a colon or one blank before
    // a handle. For c the handle may be left out, but a separator with nothing after it is an
    // error; s takes none; p, l and a need one, and 0 counts as given.
    const Case cases[] = {
        {"", config, 0},
        {"/c", config, 0},
        {"-C", config, 0},
        {"/C", config, 0},
        {"/c:0", config, 0},
        {"/c 123456789", config, 123456789},
        {"-c:42", config, 42},
        {"/c:012", nothing, 0},
        {"/c: 12", nothing, 0},
        {"/c:", nothing, 0},
        {"/c ", nothing, 0},
        {"/", nothing, 0},
        {"/c 1234567890", nothing, 0},
        {"/cx12", nothing, 0},
        {"/S", run, 0},
        {"/s", run, 0},
        {"-s", run, 0},
        {"/s 5", nothing, 0},
        {"/ss", nothing, 0},
        {"s", nothing, 0},
        {"/p 4711", preview, 4711},
        {"/l:4711", preview, 4711},
        {"-P 5", preview, 5},
        {"/L:0", preview, 0},
        {"/p", nothing, 0},
        {"/p:", nothing, 0},
        {"/x 4711", nothing, 0},
        {"\\p 4711", nothing, 0},
        {"/a 10", applet, 10},
        {"-A:10", applet, 10},
        {"/a", nothing, 0},
        {"hello", nothing, 0},
    };
    for (const Case& c : cases) {
        // The null environment stands for an unset variable, so the text alone decides.
        LauncherCommand command = ParseLauncherCommand(c.text, nullptr);
        EXPECT_EQ(command.mode, c.mode) << c.text;
        EXPECT_EQ(command.handle, c.handle) << c.text;
        // These switches put their number into handle and leave the host window unset, even for a
        // preview.
        EXPECT_EQ(command.host, HostWindow::None) << c.text;
        // One bad part rejects the whole text: "/s 5" comes back complete and does not run as
        // "/s".
        EXPECT_EQ(command.unknown, c.mode == nothing ? c.text : "") << c.text;
    }
}

TEST(CommandLineTest, LinuxHostForms)
{
    struct Case {
        const char* text;
        const char* environment;
        LauncherMode mode;
        HostWindow host;
        unsigned long id;
    };
    const LauncherMode config = LauncherMode::Configuration, run = LauncherMode::Run, nothing = LauncherMode::Nothing;
    // A window id is decimal or hexadecimal, with 0x in either case, and must be above zero and
    // fit 32 bits: 0xFFFFFFFF passes, 0x100000000 does not. The nine digit limit of the handles
    // does not apply here, since 0xFFFFFFFF has ten digits in decimal. 29360131 is the decimal
    // form of 0x1C00003, so both spellings of the variable name one window.
    const Case cases[] = {
        {"-root", nullptr, run, HostWindow::Root, 0},
        {"-window-id 4711", nullptr, run, HostWindow::Window, 4711},
        {"-window-id 0x2A00007", nullptr, run, HostWindow::Window, 0x2A00007},
        {"-window-id 0XfFfFfFfF", nullptr, run, HostWindow::Window, 0xFFFFFFFF},
        {"-window-id 0x100000000", nullptr, nothing, HostWindow::None, 0},
        {"-window-id 0", nullptr, nothing, HostWindow::None, 0},
        {"-window-id", nullptr, nothing, HostWindow::None, 0},
        {"-window-id 0x", nullptr, nothing, HostWindow::None, 0},
        {"-window-id 12g", nullptr, nothing, HostWindow::None, 0},
        {"-window-id -5", nullptr, nothing, HostWindow::None, 0},
        {"-root 5", nullptr, nothing, HostWindow::None, 0},
        // xscreensaver starts the command as listed and names its window in the environment.
        {"", "0x1C00003", run, HostWindow::Window, 0x1C00003},
        {"", "29360131", run, HostWindow::Window, 29360131},
        // A window the host could not have meant leaves the empty line its meaning.
        {"", "", config, HostWindow::None, 0},
        {"", "junk", config, HostWindow::None, 0},
        // The switches keep their meaning whatever the environment says.
        {"/c", "0x1C00003", config, HostWindow::None, 0},
        {"/s", "0x1C00003", run, HostWindow::None, 0},
        {"-window-id 9", "0x1C00003", run, HostWindow::Window, 9},
    };
    for (const Case& c : cases) {
        LauncherCommand command = ParseLauncherCommand(c.text, c.environment);
        // Streaming a null char pointer is undefined, so an unset variable needs a text of its own
        // in the message.
        EXPECT_EQ(command.mode, c.mode) << c.text << " / " << (c.environment ? c.environment : "(unset)");
        EXPECT_EQ(command.host, c.host) << c.text;
        EXPECT_EQ(command.hostWindowId, c.id) << c.text;
    }
}

// The forms of xscreensaver's hacks, with one dash or two and beside the
// options the daemon or a user may add; what the launcher does not
// understand comes back named, as given.
TEST(CommandLineTest, XscreensaverOptions)
{
    struct Case {
        const char* text;
        const char* environment;
        LauncherMode mode;
        HostWindow host;
        unsigned long id;
        const char* unknown;
    };
    const LauncherMode config = LauncherMode::Configuration, run = LauncherMode::Run, nothing = LauncherMode::Nothing;
    // Own is a window that the launcher is to open for itself, asked for by name; None means that
    // the line named no window at all.
    const HostWindow none = HostWindow::None, own = HostWindow::Own, window = HostWindow::Window,
                     root = HostWindow::Root;
    const char* const daemon = "0x1C00003";
    // An explicit window id wins over the environment, and the environment's window wins over the
    // root; a junk value there counts as unset. "-window" and the slash switches ignore the
    // variable. Options without effect are dropped together with their values, so "--fps" alone
    // behaves like an empty line: it runs under the daemon and configures without it. Unlike the
    // one letter switches, these names must be in lower case.
    const Case cases[] = {
        {"--root", nullptr, run, root, 0, ""},
        // Under the daemon the root is covered by its window: that is where to draw.
        {"-root", daemon, run, window, 0x1C00003, ""},
        {"--root", daemon, run, window, 0x1C00003, ""},
        {"--root", "junk", run, root, 0, ""},
        {"--window-id 4711", nullptr, run, window, 4711, ""},
        {"--window-id 0x2a00007", daemon, run, window, 0x2A00007, ""},
        {"-root -window-id 0x10", daemon, run, window, 0x10, ""},
        {"-window", nullptr, run, own, 0, ""},
        {"--window", daemon, run, own, 0, ""},
        // Options that change nothing, wherever they stand.
        {"--root --fps", daemon, run, window, 0x1C00003, ""},
        {"-fps -root", nullptr, run, root, 0, ""},
        {"-install --visual default -root -geometry 640x480+0+0", nullptr, run, root, 0, ""},
        {"--visual 0x21 --geometry 800x600 --window-id 12", nullptr, run, window, 12, ""},
        {"--fps", daemon, run, window, 0x1C00003, ""},
        {"--fps", nullptr, config, none, 0, ""},
        {"-fps /s", daemon, run, none, 0, ""},
        {"/c -install", nullptr, config, none, 0, ""},
        // Not understood: named as given.
        {"--roots", daemon, nothing, none, 0, "--roots"},
        {"---root", daemon, nothing, none, 0, "---root"},
        {"--root --speed 3", daemon, nothing, none, 0, "--speed 3"},
        {"-root /s", nullptr, nothing, none, 0, "/s"},
        {"--window-id", nullptr, nothing, none, 0, "--window-id"},
        {"--window-id 0x", daemon, nothing, none, 0, "--window-id 0x"},
        {"-window-id -root", nullptr, nothing, none, 0, "-window-id -root"},
        {"-root --visual", nullptr, nothing, none, 0, "--visual"},
        {"-geometry", nullptr, nothing, none, 0, "-geometry"},
        {"--fps hello", daemon, nothing, none, 0, "hello"},
        {"/s 5", nullptr, nothing, none, 0, "/s 5"},
        {"-FPS", nullptr, nothing, none, 0, "-FPS"},
    };
    for (const Case& c : cases) {
        LauncherCommand command = ParseLauncherCommand(c.text, c.environment);
        EXPECT_EQ(command.mode, c.mode) << c.text << " / " << (c.environment ? c.environment : "(unset)");
        EXPECT_EQ(command.host, c.host) << c.text;
        EXPECT_EQ(command.hostWindowId, c.id) << c.text;
        // Only the part that failed is named, with the word taken as its value: "--root --speed 3"
        // gives "--speed 3", and "-window-id -root" gives both words, since the second was read as
        // the id. Mode, window and id are still reset, although "--root" was fine by itself.
        EXPECT_EQ(command.unknown, c.unknown) << c.text;
    }
}

// A person who asks for help gets the forms, wherever the question stands; a
// word that only looks like one is not understood, as before.
TEST(CommandLineTest, HelpForms)
{
    struct Case {
        const char* text;
        LauncherMode mode;
        const char* unknown;
    };
    const LauncherMode help = LauncherMode::Help, nothing = LauncherMode::Nothing;
    // Help wins over whatever else is on the line, before or after it. A slash goes with the
    // question mark only: "/h" is not understood, while "-h" is.
    const Case cases[] = {
        {"-h", help, ""},           {"--help", help, ""},      {"-help", help, ""},    {"/?", help, ""},
        {"-root --help", help, ""}, {"--help /c", help, ""},   {"--fps -h", help, ""}, {"--helps", nothing, "--helps"},
        {"-hh", nothing, "-hh"},    {"help", nothing, "help"}, {"/h", nothing, "/h"},
    };
    for (const Case& c : cases) {
        // The variable is set for every row, so a help request must also win over a window offered
        // by the host.
        LauncherCommand command = ParseLauncherCommand(c.text, "0x1C00003");
        EXPECT_EQ(command.mode, c.mode) << c.text;
        EXPECT_EQ(command.unknown, c.unknown) << c.text;
    }
}

TEST(CommandLineTest, ArgumentsJoinIntoTheText)
{
    const char* split[] = {"launcher", "/c", "123"};
    const char* whole[] = {"launcher", "/c 123"};
    const char* none[] = {"launcher"};
    // The program's name is left out and the rest is joined with single blanks, so a line split by
    // the shell and one passed as a single word become the same text.
    EXPECT_EQ(JoinArguments(3, split), "/c 123");
    EXPECT_EQ(JoinArguments(2, whole), "/c 123");
    // Without arguments the text is empty, which the parser reads as a request for the
    // configuration unless the environment names a window.
    EXPECT_EQ(JoinArguments(1, none), "");
    // Joining and parsing together: the blank put between the words is the separator that the
    // switch expects before its handle.
    EXPECT_EQ(ParseLauncherCommand(JoinArguments(3, split), nullptr).handle, 123u);
    // The daemon's two words and one word with a blank read the same.
    const char* hostSplit[] = {"launcher", "--window-id", "0x2A00007"};
    const char* hostWhole[] = {"launcher", "--window-id 0x2A00007"};
    // The option and its id arrive as two words here; the parser finds the pair only because
    // joining keeps their order.
    EXPECT_EQ(ParseLauncherCommand(JoinArguments(3, hostSplit), nullptr).hostWindowId, 0x2A00007ul);
    EXPECT_EQ(ParseLauncherCommand(JoinArguments(2, hostWhole), nullptr).hostWindowId, 0x2A00007ul);
}

} // namespace CZ_TEST_FILE
