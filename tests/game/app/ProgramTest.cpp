#include "ProgramFixture.h"
#include "game/core/failure/AddressSanitizer.h"
#include "game/app/startup/StartUp.h"
#include "game/program/ProgramParts.h"
#include "game/core/time/ControllerManager.h"
#include "game/core/time/IController.h"
#include "platform/win32/input/InputInjection.h"
#include "platform/win32/messagebox/MessageBoxProcess.h"
#include "support/ProcessTree.h"

#include <cstdio>
#include <map>
#include <sys/stat.h>

namespace CZ_TEST_FILE {

namespace {

// Presses a key as the first frame is drawn: once the screen shows, not while
// the start script loads (a key then ends the screensaver as well, but before
// the script has run to its end).
class KeyAtFirstFrame : public IController {
public:
    KeyAtFirstFrame() : IController("key at first frame") {}
    void Update(float) override
    {
        if (!_pressed)
            win32::testhooks::PushKey('Q', true);
        _pressed = true;
    }
    bool IsFinished() override { return false; }

private:
    bool _pressed = false;
};

} // namespace

TEST_F(ProgramTest, RunsOnTheShippedDataUntilAskedToEndAndASecondStartKeepsTheStore)
{
    Outcome first = Run({"45", "75", "true", "false", "true", "12"}, true);
    EXPECT_TRUE(first.exited);
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_NE(Log().find("Application start!"), std::string::npos);
    EXPECT_EQ(CountOf(Log(), STARTED), 1) << "the start script ran to its end";
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();
    EXPECT_EQ(TempDir::Read(folder.File("base/Storage.xml")), SHIPPED_STORE);

    TempDir::Write(folder.File("base/StorageDefault.xml"), "<Storage><Globals/></Storage>");
    Outcome second = Run({}, true);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(TempDir::Read(folder.File("base/Storage.xml")), SHIPPED_STORE);
    EXPECT_EQ(CountOf(Log(), "Application start!"), 2) << "the log is appended to";
}

// A start without its settings is a failure a host must see (the launcher
// reports it and puts the file back): it ends at once with exit code 1 and
// says on standard error which file and why, besides the log's line. A pipe in
// the file's place is refused, never waited on.
TEST_F(ProgramTest, MissingSettingsEndAtOnceWithTheReasonAndExitCode1)
{
    struct Case {
        const char* what;
        void (*spoil)(const std::string& path);
        const char* reason;
    };
    const Case cases[] = {
        {"removed", [](const std::string& path) { std::filesystem::remove(path); }, "No such file or directory"},
        {"a named pipe",
         [](const std::string& path) {
             std::filesystem::remove(path);
             ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
         },
         "it is no regular file"},
        {"a folder",
         [](const std::string& path) {
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         },
         "it is no regular file"},
    };
    captureStandardError = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder.File("settings.ini"));
        std::filesystem::remove(folder.File("log.htm"));
        c.spoil(folder.File("settings.ini"));
        Outcome outcome = Run({}, false);
        EXPECT_EQ(outcome.exitCode, 1);
        std::string said = "Cannot find settings.ini in " + std::filesystem::canonical(folder.Path()).string() + ": " +
                           c.reason + "\n";
        EXPECT_EQ(StandardError(), said);
        EXPECT_NE(StartLog().find("Cannot find settings.ini"), std::string::npos);
        EXPECT_NE(StartLog().find("ERROR"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(folder.File("base/Storage.xml")));
    }
}

TEST_F(ProgramTest, BrokenSettingsAndArgumentsEndWithTheirReportAndExitCode1)
{
    struct Case {
        std::string settings;
        std::vector<std::string> arguments;
        std::string report;
        std::string logFile;
    };
    std::string capitals = SHIPPED_SETTINGS;
    capitals.replace(capitals.find("recreateLog = false"), 19, "recreateLog = FALSE");
    std::string sixLines = SHIPPED_SETTINGS.substr(0, SHIPPED_SETTINGS.find("codepage"));
    std::string reordered = "useAppData = false\n" + SHIPPED_SETTINGS;
    // A data folder that is not there: the folder as written and where it was
    // looked for, with the system's reason.
    std::string nowhere = "path = .\\nowhere\n" + SHIPPED_SETTINGS.substr(SHIPPED_SETTINGS.find('\n') + 1);
    std::string nowhereReport = "settings.ini, line 1: the folder \".\\nowhere\" cannot be entered from " +
                                std::filesystem::canonical(folder.Path()).string() + ": No such file or directory";
    const Case cases[] = {
        {capitals, {}, "The value of recreateLog in settings.ini is not true or false: \"FALSE\"", "base/log.htm"},
        {sixLines, {}, "settings.ini, line 7: the file ends, a line 'name = value' was expected", "base/log.htm"},
        {reordered, {}, "settings.ini, line 1: the name 'path' was expected: \"useAppData = false\"", "log.htm"},
        {nowhere, {}, nowhereReport, "log.htm"},
        // What is wrong in words; bytes that are no text as what they are.
        {"", {}, "settings.ini, line 1: empty, a line 'name = value' was expected", "log.htm"},
        {"\xFF\xFE\xE9t\xE9 1\n",
         {},
         "settings.ini, line 1: no '=' after the name, a line 'name = value' was expected: \"\\xFF\\xFE\\xE9t\\xE9 1\"",
         "log.htm"},
        {SHIPPED_SETTINGS,
         {"4x5"},
         "Command-line value 1 (music volume) is not a decimal integer: \"4x5\"",
         "base/log.htm"},
        {SHIPPED_SETTINGS,
         {"50", "50", "0"},
         "Command-line value 3 (exit on mouse move) is not true or false: \"0\"",
         "base/log.htm"},
    };
    for (const Case& c : cases) {
        WriteSettings(c.settings);
        Outcome outcome = Run(c.arguments, false);
        EXPECT_EQ(outcome.exitCode, 1) << c.report;
        // A check's report is known by where it stands, whatever the check reads.
        std::string log = TempDir::Read(folder.File(c.logFile));
        std::vector<std::string> refusals = RefusalsWithin(log);
        EXPECT_TRUE(log.find(c.report) != std::string::npos ||
                    std::find(refusals.begin(), refusals.end(), c.report) != refusals.end())
            << c.report << "\n"
            << log;
    }
}

// The whole start in this process, with a key press at the first frame: the
// screensaver ends on it with exit code 0.
TEST_F(ProgramTest, KeyPressEndsTheScreensaverStartedByTheEntry)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    std::string start = std::filesystem::current_path().string();
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            if (chdir(folder.Path().c_str()) != 0)
                _exit(127);
            Core::GetControllerManager().addController(new KeyAtFirstFrame());
            InstallProgramParts();
            WinMain({"50", "50", "false", "false", "true", "24"});
            _exit(2);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_NE(Log().find("Application start!"), std::string::npos);
    EXPECT_EQ(CountOf(Log(), STARTED), 1);
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();
    EXPECT_NE(TempDir::Read(folder.File("base/Storage.xml")).find("Storage"), std::string::npos);
}

// A start script that fails stops the program with Lua's own message naming
// the file and the line.
TEST_F(ProgramTest, StartScriptErrorEndsTheProgramWithLuasMessage)
{
    TempDir::Write(folder.File("base/startscreensaver.lua"), "WriteToLog('one')\n\nlocal = 1\n");
    Outcome outcome = Run({}, false);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(Log().find("startscreensaver.lua:3: &lt;name&gt; expected near '='"), std::string::npos) << Log();
    EXPECT_EQ(CountOf(Log(), STARTED), 0);
}

// Each kind of text file the screensaver reads (settings, XML, scripts, fish
// scripts, font tables), saved with Windows line ends: CR LF reads as LF and
// the program starts and ends as ever.
TEST_F(ProgramTest, TextFilesWithWindowsLineEndsReadAsEver)
{
    const std::string kinds[] = {".ini", ".xml", ".lua", ".s", ".txt"};
    std::map<std::string, std::string> texts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
        if (entry.is_regular_file())
            texts[entry.path().string()] = TempDir::Read(entry.path().string());
    for (const std::string& kind : kinds) {
        int converted = 0;
        for (const auto& [path, text] : texts) {
            if (std::filesystem::path(path).extension() != kind)
                continue;
            std::string windows;
            for (char c : text)
                windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
            TempDir::Write(path, windows);
            ++converted;
        }
        EXPECT_GT(converted, 0) << kind;
        int startedBefore = CountOf(Log(), STARTED);
        int failuresBefore = CountOf(Log(), FAILURE);
        Outcome outcome = Run({}, true);
        EXPECT_EQ(outcome.exitCode, 0) << kind << "\n" << Log();
        EXPECT_EQ(CountOf(Log(), STARTED), startedBefore + 1) << kind;
        EXPECT_EQ(CountOf(Log(), FAILURE), failuresBefore) << kind << "\n" << Log();
        for (const auto& [path, text] : texts)
            if (std::filesystem::path(path).extension() == kind)
                TempDir::Write(path, text);
    }
}

// On a full disk (/dev/full in the log's place takes the opening and fails
// every write) the log's entries go to standard error, after one line that
// gives the reason of the write that failed, and the program runs as ever.
TEST_F(ProgramTest, AFullDiskUnderTheLogIsReportedWithTheReasonOfTheFailedWrite)
{
    std::filesystem::create_symlink("/dev/full", folder.File("base/log.htm"));
    captureStandardError = true;
    pid_t child = Start({}, {"SDL_VIDEODRIVER=offscreen"});
    bool stopSent = false;
    Outcome outcome = Finish(child, 120s, [&] {
        if (!stopSent && StandardError().find(STARTED) != std::string::npos) {
            kill(child, SIGINT);
            stopSent = true;
        }
    });
    std::string errors = StandardError();
    EXPECT_EQ(outcome.exitCode, 0) << errors;
    // Once, for the first entry; the path as the program names its data folder.
    std::size_t said = errors.find("Cannot write the log ");
    ASSERT_NE(said, std::string::npos) << errors;
    std::string line = errors.substr(said, errors.find('\n', said) - said);
    EXPECT_EQ(line.substr(line.find("log.htm")), "log.htm: No space left on device") << errors;
    EXPECT_EQ(errors.find("Cannot write the log ", said + 1), std::string::npos) << errors;
    EXPECT_NE(errors.find("Application start!"), std::string::npos) << errors;
}

// A start script that goes on taking memory fails at the scripts' bound, long
// before it has the machine's memory: the program ends with the error naming
// the script.
TEST_F(ProgramTest, AStartScriptThatGoesOnTakingMemoryFailsAtTheBound)
{
    const std::string loading = "WriteToLogColor(\"startscreensaver.lua: loading\", \"Blue\")\n";
    std::string script = TempDir::Read(folder.File("base/startscreensaver.lua"));
    ASSERT_NE(script.find(loading), std::string::npos);
    // Half as much again as the bound, a megabyte at a time.
    script.insert(script.find(loading) + loading.size(),
                  "local kept = {}\nfor i = 1, 192 do kept[#kept + 1] = string.rep('x', 1e6) end\n"
                  "error('the memory was not bounded')\n");
    TempDir::Write(folder.File("base/startscreensaver.lua"), script);
    Outcome outcome = Run({}, false);
    std::printf("peak memory of the program: %ld MB\n", outcome.peakKilobytes / 1024);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(Log().find("startscreensaver.lua: not enough memory: the scripts may hold at most 128 MB"),
              std::string::npos)
        << Log();
    EXPECT_EQ(Log().find("the memory was not bounded"), std::string::npos) << Log();
}

// A first start whose data folder cannot be made (a file stands where the
// application-data folder should be): the log cannot be written, so standard
// error says why, and the report names the default store that could not be
// copied with the system's reason, not only the missing store file. The
// report comes once, with that cause first: the store file that is not there
// yet, which the start tries to read before it copies the default, is no news.
TEST_F(ProgramTest, AnUnwritableDataFolderIsReportedOnStandardErrorWithTheReason)
{
    std::string settings = SHIPPED_SETTINGS;
    settings.replace(settings.find("useAppData = false"), 18, "useAppData = true");
    WriteSettings(settings);
    TempDir::Write(folder.File("blocked"), "a file where the application-data folder should be");
    std::string errors = folder.File("stderr.txt");
    Outcome outcome = RunInChild([&] {
        setenv("XDG_DATA_HOME", folder.File("blocked").c_str(), 1);
        if (std::freopen(errors.c_str(), "w", stderr) == nullptr)
            _exit(126);
    });
    EXPECT_EQ(outcome.exitCode, 1);
    std::string text = TempDir::Read(errors);
    std::string dataFolder = folder.File("blocked") + "\\" + StartUp::STORE_FOLDER + "\\";
    EXPECT_NE(text.find("Cannot write the log " + dataFolder + "log.htm: Not a directory"), std::string::npos) << text;
    EXPECT_NE(text.find("The default store StorageDefault.xml could not be copied to " + dataFolder +
                        "Storage.xml.new: Not a directory"),
              std::string::npos)
        << text;
    EXPECT_EQ(CountOf(text, "Cannot read the store file"), 1) << text;
    std::string logLine = "Cannot write the log " + dataFolder + "log.htm: Not a directory\n";
    EXPECT_EQ(text.rfind(logLine + "Error\nError: The default store StorageDefault.xml could not be copied", 0), 0u)
        << text;
}

// A device the driver cannot give (an OpenGL older than the program needs)
// is a failure like any other, in the screensaver and in the game, which
// tries full screen first and then a window: logged, said on standard error
// with its reason, and the end with exit code 1, never an abort.
TEST_F(ProgramTest, ADeviceThatCannotBeMadeEndsWithItsReasonAndExitCode1)
{
    std::string errors = folder.File("stderr.txt");
    for (bool game : {false, true}) {
        SCOPED_TRACE(game ? "the game" : "the screensaver");
        Outcome outcome = RunInChild([&] {
            setenv("MESA_GL_VERSION_OVERRIDE", "2.1", 1);
            if (game)
                StartUp::testhooks::StartInGameMode();
            if (std::freopen(errors.c_str(), "w", stderr) == nullptr)
                _exit(126);
        });
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.exitCode, 1);
        std::string said = TempDir::Read(errors);
        EXPECT_NE(said.find("Error\nError: CreateDevice returned D3DERR_NOTAVAILABLE\n\nRenderDevice.cpp, line "),
                  std::string::npos)
            << said;
        EXPECT_EQ(said.find("terminate called"), std::string::npos) << said;
        EXPECT_NE(Log().find("CreateDevice returned D3DERR_NOTAVAILABLE"), std::string::npos) << Log();
    }
}

// Under a limit of its address space (ulimit -v) too small for the graphics
// driver, the program says that it ran out of memory, on standard error and in
// its log, and ends with exit code 1: no abort, and not the libraries' lines
// alone. The sanitizers reserve far more address space than such a limit
// leaves: their build cannot even start under one.
TEST_F(ProgramTest, UnderAMemoryLimitTheProgramSaysThatItRanOutOfMemory)
{
#ifdef CZ_ADDRESS_SANITIZER
    GTEST_SKIP() << "a sanitized program cannot start under a limit of its address space";
#endif
    constexpr rlim_t KILOBYTE = 1024;
    captureStandardError = true;
    for (rlim_t kilobytes : {rlim_t(120000), rlim_t(200000)}) {
        SCOPED_TRACE(std::to_string(kilobytes) + " kB");
        addressSpaceLimit = kilobytes * KILOBYTE;
        int saidBefore = CountOf(Log(), "out of memory");
        Outcome outcome = Finish(Start({}, {"SDL_VIDEODRIVER=offscreen"}), 60s, [] {});
        EXPECT_TRUE(outcome.exited) << StandardError();
        EXPECT_EQ(outcome.exitCode, 1) << StandardError();
        EXPECT_NE(StandardError().find("out of memory"), std::string::npos) << StandardError();
        EXPECT_GT(CountOf(Log(), "out of memory"), saidBefore) << Log();
    }
    addressSpaceLimit = RLIM_INFINITY;
}

// A display named where no server listens: a box is asked for there as on a
// desktop, and its process ends at once, unable to show it.
std::string DisplayWithoutServer()
{
    for (int number = 6000 + int(getpid() % 1000);; ++number) {
        struct stat info;
        if (stat(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), &info) != 0)
            return ":" + std::to_string(number);
    }
}

// The boxes' processes of the group that the head started, directly or not.
// A box is a program started afresh; a copy that has not called exec is no
// box, whatever its command line: the leak checker's tracer of a program
// ending shows the program's own.
std::size_t BoxesIn(pid_t group)
{
    std::vector<pid_t> members = ProcessTree::MembersOf(group);
    return std::count_if(members.begin(), members.end(), [&](pid_t member) {
        std::vector<std::string> arguments = ProcessTree::CommandLine(member);
        return member != group && arguments.size() > 1 && arguments[1] == win32::BOX_PROCESS_ARGUMENT &&
               ProcessTree::HasExecuted(member);
    });
}

// A program started in a folder removed under it, and a box's process (the
// program's own image started to show a box) in such a folder or failing
// itself: none of them starts a box, each ends by itself in seconds. The
// boxes' processes are counted all along; a group that starts one is ended
// at once.
TEST_F(ProgramTest, NeitherARemovedFolderNorAFailingBoxStartsBoxesWithoutEnd)
{
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        bool boxProcess;  // started as a box's process is, with its mark
        bool folderGone;  // started in a folder removed under it
        bool failing;     // with a settings file that fails the start
        std::size_t most; // boxes' processes it starts
        int exitCode;     // -1: any
        const char* said; // on standard error
    };
    const std::vector<std::string> box = {win32::BOX_PROCESS_ARGUMENT, std::to_string(getpid()), "error",
                                          "Assertion failed", "a failure"};
    const Case cases[] = {
        {"the program in a removed folder",
         {},
         false,
         true,
         false,
         0,
         1,
         "The working folder cannot be read: No such file or directory"},
        {"a box's process in a removed folder", box, true, true, false, 0, -1, "The message box cannot be shown"},
        {"a box's process that fails", {}, true, false, true, 0, 1, "is not true or false"},
    };
    std::string settings = SHIPPED_SETTINGS;
    settings.replace(settings.find("recreateLog = false"), 19, "recreateLog = FALSE");
    captureStandardError = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettings(c.failing ? settings : SHIPPED_SETTINGS);
        startFolder = c.folderGone ? folder.File("gone") : "";
        if (c.folderGone)
            std::filesystem::create_directory(startFolder);
        std::vector<std::string> environment = {"DISPLAY=" + DisplayWithoutServer()};
        if (c.boxProcess)
            environment.push_back(std::string(win32::BOX_PROCESS_VARIABLE) + "=1");
        pid_t child = Start(c.arguments, environment);
        std::size_t most = 0;
        Outcome outcome = Finish(child, 30s, [&] {
            most = std::max(most, BoxesIn(child));
            if (most > c.most)
                kill(-child, SIGKILL);
        });
        std::printf("%s: %zu boxes' processes at once at the most\n", c.what, most);
        EXPECT_LE(most, c.most) << StandardError();
        EXPECT_TRUE(outcome.exited) << StandardError();
        if (c.exitCode >= 0) {
            EXPECT_EQ(outcome.exitCode, c.exitCode) << StandardError();
        }
        EXPECT_NE(StandardError().find(c.said), std::string::npos) << StandardError();
        // The boxes' processes end with the program; a busy machine may take seconds to end them.
        for (auto end = std::chrono::steady_clock::now() + 10s;
             !ProcessTree::MembersOf(child).empty() && std::chrono::steady_clock::now() < end;)
            std::this_thread::sleep_for(20ms);
        EXPECT_TRUE(ProcessTree::MembersOf(child).empty()) << "left running";
    }
    startFolder.clear();
}

} // namespace CZ_TEST_FILE
