#include "launcher/GameFolder.h"
#include "launcher/GameRunner.h"
#include "launcher/ProgramEnvironment.h"
#include "launcher/ShippedResources.h"
#include "support/ChildGroups.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace CZ_TEST_FILE {

using namespace launcher;
namespace fs = std::filesystem;

namespace {

constexpr char LOADER[] = "\xFF\xD8 a stand-in loader picture \xFF\xD9";

// A module that stands in for the self-extractor: a shell script given the
// same switches.
std::string ScriptModule(const std::string& body) { return "#!/bin/sh\nout=\"${2#-o}\"\n" + body; }

// Long enough for a sanitized launcher and its program to start on a busy
// machine; a failing test still fails in seconds.
constexpr auto WAIT_LIMIT = std::chrono::seconds(20);

bool WaitFor(const std::function<bool()>& condition)
{
    for (auto end = std::chrono::steady_clock::now() + WAIT_LIMIT; std::chrono::steady_clock::now() < end;) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

// A launcher in a process of its own, as a host starts it; its exit status.
class LauncherProcess {
public:
    explicit LauncherProcess(const GameRun& run)
    {
        _pid = fork();
        if (_pid == 0) {
            ChildGroups::LeadOwnGroupInChild();
            _exit(RunGame(run) ? 0 : 1);
        }
        if (_pid > 0)
            setpgid(_pid, _pid);
    }
    // The launcher and the program it started go whatever the test's outcome.
    ~LauncherProcess()
    {
        if (_pid > 0)
            ChildGroups::EndGroup(_pid);
    }
    pid_t Pid() const { return _pid; }
    int Wait()
    {
        int status = 0;
        waitpid(_pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t _pid;
};

// Runs the check in a forked child whose files cannot grow past a few
// kilobytes: its writes fail as on a full disk, which a test cannot mount.
// True when the check answered true.
template <typename Check>
bool SucceedsInAChildOnAFullDisk(Check check)
{
    constexpr rlim_t FULL_DISK_BYTES = 4096;
    pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{FULL_DISK_BYTES, FULL_DISK_BYTES};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(check() ? 0 : 1);
    }
    int status = -1;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class GameRunnerTest : public ::testing::Test {
protected:
    GameRunnerTest()
        : home("HOME", dir.Path().c_str()), cache("XDG_CACHE_HOME", dir.File("cache").c_str()),
          mode("CZ_FAKE_GAME", nullptr)
    {
        run.package = TempDir::Read(CZ_FAKE_GAME_PACKAGE);
        run.loaderPicture = LOADER;
        run.settings = ShippedDefaults();
    }

    std::string AppFolder() const { return dir.File("cache/corvale-zintra"); }
    std::string GameFile(const std::string& name) const { return AppFolder() + "/" + GAME_FOLDER_NAME + "/" + name; }
    bool Exists(const std::string& name) const { return fs::exists(GameFile(name)); }
    std::string Read(const std::string& name) const { return TempDir::Read(GameFile(name)); }
    int ProgramRuns() const { return Exists("arguments.txt") ? 1 : 0; }
    void ForgetRun() { fs::remove(GameFile("arguments.txt")); }

    TempDir dir;
    ScopedEnv home;
    ScopedEnv cache;
    ScopedEnv mode;
    GameRun run;
};

} // namespace

TEST(ProgramArgumentsTest, SixValues)
{
    struct Case {
        void (*change)(LauncherSettings&);
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {[](LauncherSettings&) {}, {"45", "75", "false", "false", "true", "12"}},
        {[](LauncherSettings& s) { s.enableMusic = false, s.musicVolume = 80; },
         {"0", "75", "false", "false", "true", "12"}},
        {[](LauncherSettings& s) { s.enableEnv = false; }, {"45", "0", "false", "false", "true", "12"}},
        {[](LauncherSettings& s) { s.clock24h = true; }, {"45", "75", "false", "false", "true", "24"}},
        {[](LauncherSettings& s) { s.exitOnMouseMove = s.showFps = true, s.showTime = false; },
         {"45", "75", "true", "true", "false", "12"}},
        {[](LauncherSettings& s) { s.musicVolume = 0, s.envVolume = 100; },
         {"0", "100", "false", "false", "true", "12"}},
    };
    for (const Case& c : cases) {
        LauncherSettings settings = ShippedDefaults();
        c.change(settings);
        EXPECT_EQ(ProgramArguments(settings), c.values);
    }
}

TEST_F(GameRunnerTest, FirstRunUnpacksAndTheSecondDoesNot)
{
    ASSERT_TRUE(RunGame(run));
    // Exactly the six values, after the program's name, in the game folder.
    EXPECT_EQ(Read("arguments.txt"), "45\n75\nfalse\nfalse\ntrue\n12\n");
    EXPECT_EQ(Read("folder.txt"), AppFolder() + "/" + GAME_FOLDER_NAME + "\n");
    EXPECT_EQ(Read("window.txt"), "\n");
    EXPECT_EQ(Read("base/loader.jpg"), LOADER);
    EXPECT_EQ(Read("base/data.txt"), "data of the stand-in program\n");
    EXPECT_EQ(Read("settings.ini"), "[Settings]\nstand-in=1\n");
    // The package's hash, each file it made as it stands, and the seal: the
    // count of those files and the hash of all before it.
    std::string record = Read(COMPLETION_MARKER_NAME);
    EXPECT_EQ(record.substr(0, record.find('\n') + 1), GameFolder::PackageHash(run.package) + "\n");
    const char* const made[] = {"29 ", "base/data.txt\n", "542 ",          " 700 corvale-zintra\n",
                                "22 ", "settings.ini\n",  "end 3 fnv1a64:"};
    std::size_t at = 0;
    for (const char* part : made) {
        at = record.find(part, at);
        EXPECT_NE(at, std::string::npos) << part << " in " << record;
    }
    EXPECT_EQ(std::count(record.begin(), record.end(), '\n'), 5) << record;
    const std::string lines = record.substr(0, record.rfind("end "));
    EXPECT_EQ(record.substr(lines.size()), "end 3 " + GameFolder::PackageHash(lines) + "\n");
    // Private folders; the module's file is gone.
    EXPECT_EQ(fs::status(AppFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(GameFile("")).permissions() & fs::perms::all, fs::perms::owner_all);
    for (const auto& entry : fs::directory_iterator(AppFolder()))
        EXPECT_EQ(entry.path().filename().string().rfind("module-", 0), std::string::npos) << entry.path();

    TempDir::Write(GameFile("kept.txt"), "from before");
    TempDir::Write(GameFile("base/loader.jpg"), "old");
    ForgetRun();
    run.settings.clock24h = true;
    ASSERT_TRUE(RunGame(run));
    EXPECT_EQ(Read("kept.txt"), "from before");
    EXPECT_EQ(Read("base/loader.jpg"), LOADER);
    EXPECT_EQ(Read("arguments.txt"), "45\n75\nfalse\nfalse\ntrue\n24\n");
}

TEST_F(GameRunnerTest, TheModuleOfALauncherKilledWhileUnpackingIsRemovedLater)
{
    ASSERT_TRUE(RunGame(run));
    // What a launcher killed while its module ran leaves; the folder itself is
    // complete, so the next start unpacks nothing.
    TempDir::Write(AppFolder() + "/module-Ab12Cd", std::string(4096, 'M'));
    // Names the launcher never makes stay, whoever put them there.
    TempDir::Write(AppFolder() + "/module-notes.txt", "mine");
    fs::create_directory(AppFolder() + "/module-Folder");
    ForgetRun();
    ASSERT_TRUE(RunGame(run));
    EXPECT_EQ(ProgramRuns(), 1);
    EXPECT_FALSE(fs::exists(AppFolder() + "/module-Ab12Cd"));
    EXPECT_EQ(TempDir::Read(AppFolder() + "/module-notes.txt"), "mine");
    EXPECT_TRUE(fs::is_directory(AppFolder() + "/module-Folder"));
}

// What is unpacked whole over an earlier unpack whose record cannot be used is
// said in the launcher's log, as a file put back is; a new package, or a
// folder with no program (a first start, or one stopped and cleared), is no
// news.
TEST_F(GameRunnerTest, AnInterruptedOrOldUnpackIsRedone)
{
    struct Case {
        const char* what;
        void (*spoil)(const std::string& marker);
        const char* said; // after "its completion record "; null when nothing is said
    };
    const Case cases[] = {
        {"no marker", [](const std::string& marker) { fs::remove(marker); }, "is missing"},
        {"a marker of another package",
         [](const std::string& marker) { TempDir::Write(marker, UnpackRecord::Sealed("fnv1a64:0000\n")); }, nullptr},
        {"a part of the marker", [](const std::string& marker) { TempDir::Write(marker, "fnv1a"); },
         "is not whole (cut short, written over, or of an older launcher)"},
        {"a folder in its place",
         [](const std::string& marker) {
             fs::remove(marker);
             fs::create_directory(marker);
         },
         "is not a file"},
        {"no marker and no program",
         [](const std::string& marker) {
             fs::remove(marker);
             fs::remove(fs::path(marker).parent_path() / PROGRAM_FILE_NAME);
         },
         nullptr},
    };
    ScopedEnv state("XDG_STATE_HOME", nullptr);
    const std::string log = dir.File(".local/state/corvale-zintra/launcher.log");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(RunGame(run));
        TempDir::Write(GameFile("left-over.txt"), "partial");
        TempDir::Write(GameFile("base/left-over.txt"), "partial");
        fs::remove(GameFile("base/data.txt"));
        // What the program stored there: the player's progress and its log.
        const char* const stored[] = {"base/Storage.xml", "base/Storage.xml.bak", "base/log.htm"};
        for (const char* name : stored)
            TempDir::Write(GameFile(name), name);
        c.spoil(GameFile(COMPLETION_MARKER_NAME));
        fs::remove(log);
        ForgetRun();
        ASSERT_TRUE(RunGame(run));
        EXPECT_FALSE(Exists("left-over.txt"));
        EXPECT_FALSE(Exists("base/left-over.txt"));
        EXPECT_TRUE(Exists("base/data.txt"));
        for (const char* name : stored)
            EXPECT_EQ(Read(name), name);
        EXPECT_EQ(ProgramRuns(), 1);
        if (c.said) {
            const std::string note = "unpacked the package whole into " + GameFile("") +
                                     " (what the program stored kept): its completion record " + c.said + "\n";
            EXPECT_NE(TempDir::Read(log).find(note), std::string::npos) << TempDir::Read(log);
        } else {
            EXPECT_FALSE(fs::exists(log)) << TempDir::Read(log);
        }
    }
}

// One file of the unpack that is no longer as the package made it would break
// every later start: the next start puts back that file alone, names it in
// the launcher's log, and leaves the rest (the store, what the user put there).
TEST_F(GameRunnerTest, WhatIsNoLongerAsUnpackedIsPutBackAtTheNextStart)
{
    struct Case {
        const char* what;
        const char* file; // in the game folder, as the log names it
        void (*spoil)(const std::string& path);
    };
    const Case cases[] = {
        {"cut short", "base/data.txt", [](const std::string& path) { fs::resize_file(path, 4); }},
        {"written over at its size", "settings.ini",
         [](const std::string& path) { TempDir::Write(path, std::string(fs::file_size(path), 'x')); }},
        {"removed", "base/data.txt", [](const std::string& path) { fs::remove(path); }},
        {"a named pipe in its place", "settings.ini",
         [](const std::string& path) {
             fs::remove(path);
             ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
         }},
        {"a folder in its place", "base/data.txt",
         [](const std::string& path) {
             fs::remove(path);
             TempDir::Write(path + "/inside.txt", "in the way");
         }},
        {"a link in its place", "corvale-zintra",
         [](const std::string& path) {
             fs::remove(path);
             fs::create_symlink("/bin/true", path);
         }},
        {"no longer executable", "corvale-zintra", [](const std::string& path) { chmod(path.c_str(), 0600); }},
        {"the program cut short", "corvale-zintra", [](const std::string& path) { fs::resize_file(path, 10); }},
    };
    ScopedEnv state("XDG_STATE_HOME", nullptr);
    const std::string log = dir.File(".local/state/corvale-zintra/launcher.log");
    ASSERT_TRUE(RunGame(run));
    TempDir::Write(GameFile("base/Storage.xml"), "the player's progress");
    TempDir::Write(GameFile("kept.txt"), "the user's");
    const std::string record = Read(COMPLETION_MARKER_NAME);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string original = Read(c.file);
        const fs::perms permissions = fs::status(GameFile(c.file)).permissions();
        c.spoil(GameFile(c.file));
        fs::remove(log);
        ForgetRun();
        ASSERT_TRUE(RunGame(run));
        EXPECT_EQ(ProgramRuns(), 1);
        // Only a file is read: a pipe left in its place would hold the test.
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(GameFile(c.file))));
        EXPECT_EQ(Read(c.file), original);
        EXPECT_EQ(fs::status(GameFile(c.file)).permissions(), permissions);
        std::string note = "put back what was no longer as unpacked in " + GameFile("") + ": " + c.file + "\n";
        EXPECT_NE(TempDir::Read(log).find(note), std::string::npos) << TempDir::Read(log);
        // Put back as the package has it: the record stands.
        EXPECT_EQ(Read(COMPLETION_MARKER_NAME), record);
        EXPECT_EQ(Read("base/Storage.xml"), "the player's progress");
        EXPECT_EQ(Read("kept.txt"), "the user's");
    }
    // What is as unpacked is left alone, and nothing is said.
    fs::remove(log);
    ForgetRun();
    ASSERT_TRUE(RunGame(run));
    EXPECT_EQ(ProgramRuns(), 1);
    EXPECT_FALSE(fs::exists(log)) << TempDir::Read(log);
}

// A file the module cannot put back alone (its run fails) is no repair made:
// that failure is said with its reason, and the whole unpack that puts the
// file back after it is said with the true reason why it was made.
TEST_F(GameRunnerTest, AFileTheModuleCannotPutBackAloneIsSaidSo)
{
    // Unpacks whole; asked for single files ("x"), it fails as under a limit.
    run.package = "#!/bin/sh\nif [ \"$1\" = x ]; then echo 'ERROR: errno=27 : File too large' >&2; exit 2; fi\n"
                  "out=\"${2#-o}\"\nmkdir -p \"$out/base\"\necho data > \"$out/base/data.txt\"\n"
                  "printf '#!/bin/sh\\necho ran > arguments.txt\\n' > \"$out/corvale-zintra\"\n"
                  "chmod +x \"$out/corvale-zintra\"\n";
    ScopedEnv state("XDG_STATE_HOME", nullptr);
    const std::string log = dir.File(".local/state/corvale-zintra/launcher.log");
    ASSERT_TRUE(RunGame(run));
    fs::resize_file(GameFile("base/data.txt"), 1);
    fs::remove(log);
    ForgetRun();
    ASSERT_TRUE(RunGame(run));
    EXPECT_EQ(ProgramRuns(), 1);
    EXPECT_EQ(Read("base/data.txt"), "data\n");
    const std::string said = TempDir::Read(log);
    EXPECT_NE(said.find("the module failed to unpack into " + GameFile("") +
                        ": ERROR: errno=27 : File too large; what is no longer as unpacked in " + GameFile("") +
                        " could not be put back alone: base/data.txt\n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("unpacked the package whole into " + GameFile("") +
                        " (what the program stored kept): what was no longer as unpacked could not be put back "
                        "alone\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("put back what"), std::string::npos) << said;
    EXPECT_EQ(said.find("its completion record"), std::string::npos) << said;
}

// The record itself may be what was damaged: one that is not whole (cut short
// anywhere, even after a line; written over; of an older launcher) is no
// record, and one that names what the package cannot give back is replaced.
// Either way the package is unpacked whole (the store kept), which mends what
// the record no longer listed, the log says why, and the next start finds
// everything as recorded.
TEST_F(GameRunnerTest, ARecordThatCannotBeMetIsMadeAnewByAWholeUnpack)
{
    // The record's lines without its seal, and sealed again: the record of an
    // unpack that is as the spoiled lines say.
    static const auto lines = [](const std::string& record) {
        return record.substr(0, record.rfind('\n', record.size() - 2) + 1);
    };
    struct Case {
        const char* what;
        std::string (*spoil)(const std::string& record);
        const char* said; // after "its completion record "
    };
    const Case cases[] = {
        {"cut short", [](const std::string& record) { return record.substr(0, record.size() - 3); },
         "is not whole (cut short, written over, or of an older launcher)"},
        {"cut after its second line",
         [](const std::string& record) { return record.substr(0, record.find('\n', record.find('\n') + 1) + 1); },
         "is not whole (cut short, written over, or of an older launcher)"},
        {"cut after the package's hash",
         [](const std::string& record) { return record.substr(0, record.find('\n') + 1); },
         "is not whole (cut short, written over, or of an older launcher)"},
        {"without its seal, as an older launcher wrote it", [](const std::string& record) { return lines(record); },
         "is not whole (cut short, written over, or of an older launcher)"},
        {"a file's size written over",
         [](const std::string& record) {
             std::string spoiled = record;
             spoiled[spoiled.find('\n') + 1] = '7';
             return spoiled;
         },
         "is not whole (cut short, written over, or of an older launcher)"},
        {"empty", [](const std::string&) { return std::string(); }, "is empty"},
        {"garbage", [](const std::string&) { return std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16); },
         "is not whole (cut short, written over, or of an older launcher)"},
        {"a size no file has",
         [](const std::string& record) {
             std::size_t line = record.find("base/data.txt") - 1;
             line = record.rfind('\n', line) + 1;
             return UnpackRecord::Sealed(lines(record).substr(0, line) + "1" + lines(record).substr(line));
         },
         "names what the package cannot put back"},
        {"a file the package lacks",
         [](const std::string& record) {
             return UnpackRecord::Sealed(lines(record) + "5 1.000000000 600 extra.txt\n");
         },
         "names what the package cannot put back"},
        {"a path out of the folder",
         [](const std::string& record) {
             return UnpackRecord::Sealed(lines(record) + "5 1.000000000 600 ../elsewhere.txt\n");
         },
         "lists what no unpack makes"},
        {"a path that ends out of its folder",
         [](const std::string& record) { return UnpackRecord::Sealed(lines(record) + "5 1.000000000 600 base/..\n"); },
         "lists what no unpack makes"},
    };
    ScopedEnv state("XDG_STATE_HOME", nullptr);
    const std::string log = dir.File(".local/state/corvale-zintra/launcher.log");
    ASSERT_TRUE(RunGame(run));
    TempDir::Write(GameFile("base/Storage.xml"), "the player's progress");
    const std::string settings = Read("settings.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string record = Read(COMPLETION_MARKER_NAME);
        TempDir::Write(GameFile(COMPLETION_MARKER_NAME), c.spoil(record));
        TempDir::Write(GameFile("left-over.txt"), "of the earlier unpack");
        // A file the record lists last, which one cut short no longer does,
        // damaged after the cut.
        fs::resize_file(GameFile("settings.ini"), 4);
        fs::remove(log);
        ForgetRun();
        ASSERT_TRUE(RunGame(run));
        EXPECT_EQ(ProgramRuns(), 1);
        EXPECT_FALSE(Exists("left-over.txt")) << "unpacked whole";
        EXPECT_EQ(Read("settings.ini"), settings);
        EXPECT_FALSE(Exists("extra.txt"));
        EXPECT_FALSE(fs::exists(AppFolder() + "/elsewhere.txt"));
        EXPECT_EQ(Read("base/Storage.xml"), "the player's progress");
        EXPECT_TRUE(UnpackRecord::IsWhole(Read(COMPLETION_MARKER_NAME)));
        EXPECT_EQ(Read(COMPLETION_MARKER_NAME).substr(0, record.find('\n')), record.substr(0, record.find('\n')));
        const std::string note = "unpacked the package whole into " + GameFile("") +
                                 " (what the program stored kept): its completion record " + c.said + "\n";
        EXPECT_NE(TempDir::Read(log).find(note), std::string::npos) << TempDir::Read(log);
        fs::remove(log);
        ForgetRun();
        ASSERT_TRUE(RunGame(run));
        EXPECT_FALSE(fs::exists(log)) << TempDir::Read(log);
    }
}

TEST_F(GameRunnerTest, AFailingModuleIsNotTakenForSuccess)
{
    struct Case {
        const char* what;
        std::string module;
    };
    const Case cases[] = {
        {"fails", ScriptModule("exit 2\n")},
        {"is killed half-way", ScriptModule("mkdir -p \"$out\"\nprintf '#!/bin/sh\\n' > \"$out/corvale-zintra\"\n"
                                            "chmod +x \"$out/corvale-zintra\"\nkill -9 $$\n")},
        {"unpacks no program", ScriptModule("mkdir -p \"$out/base\"\nexit 0\n")},
        {"cannot run", "not a program at all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun broken = run;
        broken.package = c.module;
        EXPECT_FALSE(RunGame(broken));
        EXPECT_FALSE(Exists(COMPLETION_MARKER_NAME));
        EXPECT_EQ(ProgramRuns(), 0);
        // What it unpacked is of no use and on a full disk takes the space the
        // next start needs.
        EXPECT_FALSE(fs::exists(AppFolder() + "/" + GAME_FOLDER_NAME));
    }
    // The next run unpacks again.
    ASSERT_TRUE(RunGame(run));
    EXPECT_EQ(ProgramRuns(), 1);
}

// A full disk stops the unpack where it is: the report says where and why,
// what was written is gone, and a complete earlier unpack is not lost to it.
TEST_F(GameRunnerTest, AnUnpackOnAFullDiskSaysWhyAndLeavesNothing)
{
    const std::string full = ScriptModule("mkdir -p \"$out\"\nhead -c 65536 /dev/zero > \"$out/corvale-zintra\"\n"
                                          "echo 'Extracting archive'\nprintf '\\nSystem ERROR:\\n"
                                          "errno=28 : No space left on device\\n' >&2\nexit 2\n");
    GameFolder folder(full);
    ASSERT_TRUE(folder.Prepare());
    EXPECT_FALSE(folder.EnsureUnpacked());
    EXPECT_EQ(folder.Problem(),
              "the module failed to unpack into " + GameFile("") + ": errno=28 : No space left on device");
    EXPECT_FALSE(fs::exists(AppFolder() + "/" + GAME_FOLDER_NAME));

    // The module's own file cannot be written: a file size limit fails the
    // write as a full disk does, with a reason of its own.
    EXPECT_TRUE(SucceedsInAChildOnAFullDisk([&] {
        GameFolder limited(run.package);
        bool unpacked = limited.Prepare() && limited.EnsureUnpacked();
        TempDir::Write(dir.File("problem.txt"), limited.Problem());
        return !unpacked;
    }));
    std::string problem = TempDir::Read(dir.File("problem.txt"));
    EXPECT_EQ(problem.rfind("cannot write the module's file " + AppFolder() + "/module-", 0), 0u) << problem;
    EXPECT_NE(problem.find(": File too large"), std::string::npos) << problem;
    for (const auto& entry : fs::directory_iterator(AppFolder()))
        EXPECT_EQ(entry.path().filename().string().rfind("module-", 0), std::string::npos) << entry.path();
    EXPECT_FALSE(fs::exists(AppFolder() + "/" + GAME_FOLDER_NAME));

    // Once there is room, the next start unpacks and runs.
    ASSERT_TRUE(RunGame(run));
    EXPECT_EQ(ProgramRuns(), 1);
}

// A module that fails without a word (killed, or ended by a limit) is named
// by how it ended: "failed to unpack" alone leaves nobody a reason.
TEST_F(GameRunnerTest, AModuleThatFailsSilentlyIsNamedByHowItEnded)
{
    struct Case {
        const char* module;
        const char* ended;
    };
    const Case cases[] = {
        {"exit 2\n", "it ended with exit code 2 and said nothing"},
        {"mkdir -p \"$out\"\nkill -KILL $$\n", "it was ended by signal 9 (Killed)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        GameFolder folder(ScriptModule(c.module));
        ASSERT_TRUE(folder.Prepare());
        EXPECT_FALSE(folder.EnsureUnpacked());
        EXPECT_EQ(folder.Problem(), "the module failed to unpack into " + GameFile("") + ": " + c.ended);
        EXPECT_FALSE(fs::exists(AppFolder() + "/" + GAME_FOLDER_NAME));
        for (const auto& entry : fs::directory_iterator(AppFolder()))
            EXPECT_EQ(entry.path().filename().string().rfind("module-", 0), std::string::npos) << entry.path();
    }
}

// The loader picture is written at every start: one that a full disk cuts
// short must not take the place of the whole one from the start before.
TEST_F(GameRunnerTest, ALoaderPictureThatCannotBeWrittenWholeLeavesTheOldOne)
{
    ASSERT_TRUE(RunGame(run));
    GameRun bigger = run;
    bigger.loaderPicture = std::string(64 * 1024, 'J');
    EXPECT_TRUE(SucceedsInAChildOnAFullDisk([&] {
        GameFolder folder;
        return folder.Prepare() && !folder.WriteDataFile("loader.jpg", bigger.loaderPicture);
    }));
    EXPECT_EQ(Read("base/loader.jpg"), LOADER);
    EXPECT_FALSE(Exists("base/loader.jpg.new"));
}

// A home that is a file: the start says which folder it could not make and why.
TEST_F(GameRunnerTest, AHomeThatIsAFileIsNamedWithTheReason)
{
    TempDir::Write(dir.File("home-file"), "not a folder");
    ScopedEnv fileHome("HOME", dir.File("home-file").c_str());
    ScopedEnv noCache("XDG_CACHE_HOME", nullptr);
    GameFolder folder;
    EXPECT_FALSE(folder.Prepare());
    EXPECT_EQ(folder.Problem(), "cannot make " + dir.File("home-file") + "/.cache: Not a directory");
    EXPECT_EQ(TempDir::Read(dir.File("home-file")), "not a folder");
}

TEST_F(GameRunnerTest, TwoFirstRunsUnpackOnce)
{
    GameRun slow = run;
    slow.package = ScriptModule("echo run >> \"$out/../runs.txt\"\nsleep 0.3\nmkdir -p \"$out/base\"\n"
                                "printf '#!/bin/sh\\necho ran >> ../ran.txt\\n' > \"$out/corvale-zintra\"\n"
                                "chmod +x \"$out/corvale-zintra\"\n");
    {
        LauncherProcess first(slow);
        LauncherProcess second(slow);
        EXPECT_EQ(first.Wait(), 0);
        EXPECT_EQ(second.Wait(), 0);
    }
    EXPECT_EQ(TempDir::Read(AppFolder() + "/runs.txt"), "run\n");
    EXPECT_EQ(TempDir::Read(AppFolder() + "/ran.txt"), "ran\nran\n");
}

TEST_F(GameRunnerTest, TheHostsWindowGoesToTheProgram)
{
    struct Case {
        HostWindow host;
        unsigned long id;
        const char* seen; // the program's XSCREENSAVER_WINDOW
    };
    const Case cases[] = {
        {HostWindow::Window, 0x2A00007, "0x2A00007"},
        {HostWindow::Root, 0x1E5, "0x1E5"},
        // The switches leave the environment as the host set it...
        {HostWindow::None, 0, "0x1C00003"},
        // ...but a window of its own is asked for whatever the daemon says.
        {HostWindow::Own, 0, ""},
    };
    ScopedEnv daemon("XSCREENSAVER_WINDOW", "0x1C00003");
    for (const Case& c : cases) {
        run.host = c.host;
        run.hostWindowId = c.id;
        ASSERT_TRUE(RunGame(run));
        EXPECT_EQ(Read("window.txt"), std::string(c.seen) + "\n") << c.seen;
    }
}

TEST(ProgramEnvironmentTest, AsksForLargePagesUnlessTheHostChoseAlready)
{
    struct Case {
        std::vector<std::string> launcher;
        std::vector<std::string> program;
    };
    const Case cases[] = {
        {{}, {"GLIBC_TUNABLES=glibc.malloc.hugetlb=1"}},
        {{"PATH=/bin", "GLIBC_TUNABLES_OLD=x"},
         {"PATH=/bin", "GLIBC_TUNABLES_OLD=x", "GLIBC_TUNABLES=glibc.malloc.hugetlb=1"}},
        {{"GLIBC_TUNABLES="}, {"GLIBC_TUNABLES=glibc.malloc.hugetlb=1"}},
        // Other tunables are kept, in their order.
        {{"GLIBC_TUNABLES=glibc.malloc.check=3"}, {"GLIBC_TUNABLES=glibc.malloc.check=3:glibc.malloc.hugetlb=1"}},
        {{"GLIBC_TUNABLES=glibc.malloc.hugetlbx=1"}, {"GLIBC_TUNABLES=glibc.malloc.hugetlbx=1:glibc.malloc.hugetlb=1"}},
        // Whoever set it already decided, even against large pages.
        {{"GLIBC_TUNABLES=glibc.malloc.hugetlb=0"}, {"GLIBC_TUNABLES=glibc.malloc.hugetlb=0"}},
        {{"GLIBC_TUNABLES=a.b=1:glibc.malloc.hugetlb=2:c.d=3"}, {"GLIBC_TUNABLES=a.b=1:glibc.malloc.hugetlb=2:c.d=3"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramEnvironment(c.launcher), c.program) << ::testing::PrintToString(c.launcher);
}

TEST_F(GameRunnerTest, TheProgramIsStartedWithLargePagesAskedFor)
{
    ScopedEnv host("GLIBC_TUNABLES", "glibc.malloc.perturb=0");
    ASSERT_TRUE(RunGame(run));
    EXPECT_EQ(Read("tunables.txt"), "glibc.malloc.perturb=0:glibc.malloc.hugetlb=1\n");
}

TEST_F(GameRunnerTest, FoldersThatAreNotPrivateAreNotTrusted)
{
    ASSERT_TRUE(RunGame(run));
    TempDir::Write(GameFile("planted.txt"), "by someone else");
    fs::permissions(GameFile(""), fs::perms::all);
    ForgetRun();
    ASSERT_TRUE(RunGame(run));
    EXPECT_EQ(fs::status(GameFile("")).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_FALSE(Exists("planted.txt"));
    EXPECT_EQ(ProgramRuns(), 1);

    // A link in place of either folder leads where its user moved it: one
    // to a folder holding what no unpack made is not followed, and nothing
    // there is removed; one to a folder of the user's that may hold the
    // launcher's is used as that folder, and the unpack goes there.
    TempDir elsewhere;
    TempDir::Write(elsewhere.File("theirs.txt"), "theirs");
    fs::remove_all(GameFile(""));
    fs::create_directory_symlink(elsewhere.Path(), AppFolder() + "/" + GAME_FOLDER_NAME);
    EXPECT_FALSE(RunGame(run));
    EXPECT_EQ(TempDir::Read(elsewhere.File("theirs.txt")), "theirs");
    fs::remove(elsewhere.File("theirs.txt"));
    fs::remove_all(AppFolder());
    fs::create_directory_symlink(elsewhere.Path(), AppFolder());
    ForgetRun();
    EXPECT_TRUE(RunGame(run));
    EXPECT_TRUE(fs::is_symlink(AppFolder()));
    EXPECT_TRUE(fs::is_regular_file(elsewhere.File(std::string(GAME_FOLDER_NAME) + "/arguments.txt")));
    fs::remove(AppFolder());

    if (geteuid() == 0) {
        constexpr uid_t NOBODY = 65534;
        ASSERT_TRUE(RunGame(run));
        ASSERT_EQ(chown(GameFile("").c_str(), NOBODY, NOBODY), 0);
        ForgetRun();
        EXPECT_FALSE(RunGame(run));
        EXPECT_EQ(ProgramRuns(), 0);
    }
}

TEST_F(GameRunnerTest, StopSignalsGoOnToTheProgram)
{
    ScopedEnv waiting("CZ_FAKE_GAME", "wait");
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        fs::remove(GameFile("ready.txt"));
        fs::remove(GameFile("signal.txt"));
        LauncherProcess launcher(run);
        ASSERT_TRUE(WaitFor([&] { return Exists("ready.txt"); }));
        kill(launcher.Pid(), signal);
        EXPECT_EQ(launcher.Wait(), 0);
        const char* names[] = {"", "HUP", "INT", "", "", "", "", "", "", "", "", "", "", "", "", "TERM"};
        EXPECT_EQ(Read("signal.txt"), std::string(names[signal]) + "\n");
    }
}

TEST_F(GameRunnerTest, TheProgramNeverOutlivesTheLauncher)
{
    ScopedEnv waiting("CZ_FAKE_GAME", "wait");
    // The orphaned program comes to this process, which can then see it end.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    LauncherProcess launcher(run);
    ASSERT_TRUE(WaitFor([&] { return Exists("ready.txt"); }));
    pid_t program = std::stoi(Read("pid.txt"));
    kill(launcher.Pid(), SIGKILL);
    launcher.Wait();
    bool ended = WaitFor([&] { return waitpid(program, nullptr, WNOHANG) == program; });
    EXPECT_TRUE(ended);
    if (!ended)
        kill(program, SIGKILL);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

} // namespace CZ_TEST_FILE
