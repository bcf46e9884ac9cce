// The game's store on a file system that fills up while the game runs, then a
// stop: the save at the end cannot be written. It is a reported error (the
// store's name and the system's reason on standard error), the store keeps
// what it held, nothing half-written stays beside it, the program ends at once
// with a failure's exit code, and no box waits for a click that nobody gives.
// What a person reads of it is English.
#include "ProgramFixture.h"
#include "game/app/frame/Application.h"
#include "game/core/time/ControllerManager.h"
#include "game/core/time/IController.h"

#include <dirent.h>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
// Last: Xlib's macros would break the names above.
#include "support/XvfbServer.h"

namespace CZ_TEST_FILE {

namespace {

const std::string GAME_TREE = CZ_GAME_DATA_DIR;
const std::string GAME_PICTURES = CZ_BUILT_GAME_DATA_DIR;
// The store and the log go to the application-data folder, which the test
// puts on a small file system of its own.
const std::string SETTINGS = "path = .\\base\nuseAppData = true\nrecreateLog = false\ndev = false\n"
                             "useCompressedData = false\nlocale = English\ncodepage = 1252\n";
const char* const DATA_FOLDER = "share/Brelont Entertainment/Corvale Zintra Final";
// Room for the store, the log and the filling; tiny beside any real disk.
const char* const FILE_SYSTEM_OPTIONS = "size=512k";
const char* const FILLED_FILE = "filled";
const char* const LOG_ELSEWHERE = "log-elsewhere.htm";
// A sanitizer build ends in about a second on a busy machine: the limit is for
// a program that waits for a click, not for its speed.
constexpr auto END_LIMIT = 15s;
constexpr auto UP_LIMIT = 120s;
// The frames the menu is drawn before the disk fills.
constexpr int FRAMES_BEFORE_FILLING = 10;
constexpr std::size_t PAGE = 4096;
// Exit codes of the child that could not set up its file system.
constexpr int NO_MOUNT_EXIT = 71;
constexpr int NO_FOLDER_EXIT = 72;

// The store the game starts from, padded past a page with values it keeps,
// so that a page of free room takes only a part of it.
std::string LargeStore()
{
    std::string store = TempDir::Read(GAME_TREE + "/StorageDefault.xml");
    std::string padding;
    for (int i = 0; i < 120; ++i)
        padding += "        <Variable name=\"Keepsake " + std::to_string(i) +
                   "\" type=\"string\" value=\"a value the store keeps\"/>\n";
    store.insert(store.find("    </Globals>"), padding);
    return store;
}

// Whether the UTF-8 text holds a Cyrillic letter (U+0400 to U+04FF): the
// program speaks English.
bool HoldsCyrillic(const std::string& text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        auto lead = static_cast<unsigned char>(text[i]);
        auto next = static_cast<unsigned char>(text[i + 1]);
        if (lead >= 0xD0 && lead <= 0xD3 && next >= 0x80 && next <= 0xBF)
            return true;
    }
    return false;
}

// Its own mount namespace with nothing shared back, and a small file system
// over the folder; false when the system refuses (no privilege).
bool MountSmallFileSystem(const std::string& where)
{
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, FILE_SYSTEM_OPTIONS) == 0;
}

// Inside the program: once the menu has been drawn a while, fills the store's
// file system until only `leave` bytes are free, then says so outside it.
class Filler : public IController {
public:
    Filler(std::string dataFolder, std::string signalFile, std::size_t leave)
        : IController("disk filler"), _dataFolder(std::move(dataFolder)), _signalFile(std::move(signalFile)),
          _leave(leave)
    {
    }

    void Update(float) override
    {
        if (_filled || Core::appInstance->IsShowingSplash() || ++_frames < FRAMES_BEFORE_FILLING)
            return;
        _filled = true;
        int file = open((_dataFolder + "/fill").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const std::vector<char> page(PAGE, 'f');
        while (file >= 0 && Free() > _leave && write(file, page.data(), page.size()) > 0) {
        }
        if (file >= 0)
            close(file);
        std::ofstream(_signalFile) << Free() << "\n";
    }
    bool IsFinished() override { return false; }

private:
    std::size_t Free() const
    {
        struct statvfs info {};
        return statvfs(_dataFolder.c_str(), &info) == 0 ? std::size_t(info.f_bavail) * info.f_frsize : 0;
    }

    std::string _dataFolder;
    std::string _signalFile;
    std::size_t _leave;
    int _frames = 0;
    bool _filled = false;
};

// A file of the folder the descriptor holds open, "" when it is missing.
std::string ReadAt(int folder, const std::string& name)
{
    int file = openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return "";
    std::string text;
    char buffer[PAGE];
    for (ssize_t got; (got = read(file, buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(got));
    close(file);
    return text;
}

std::vector<std::string> NamesIn(int folder)
{
    std::vector<std::string> names;
    DIR* listing = fdopendir(dup(folder));
    if (!listing)
        return names;
    rewinddir(listing);
    while (dirent* entry = readdir(listing))
        if (entry->d_name[0] != '.' || std::string(entry->d_name).size() > 2)
            names.push_back(entry->d_name);
    closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

// What a stop on a full disk did, as the test reads it.
struct FullDiskStop {
    // Empty once the game came up and filled its disk; else what went wrong.
    std::string trouble;
    bool cameUp = false;
    unsigned long freeBytes = 0;
    Outcome outcome;
    std::chrono::duration<double> took{0};
    // Standard error, and the log where it lies off the full disk.
    std::string errors, log;
    // The store before the stop and after it, and the names its folder holds after.
    std::string before, after;
    std::vector<std::string> left;
};

class FullDiskSaveTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        namespace fs = std::filesystem;
        const fs::copy_options merge = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(GAME_TREE, folder.File("base"), merge);
        fs::copy(GAME_PICTURES, folder.File("base"), merge);
        WriteSettings(SETTINGS);
        fs::create_directories(folder.File("share"));
        captureStandardError = true;
        // A mount of its own needs the privilege CI runs with.
        std::string share = folder.File("share");
        pid_t probe = fork();
        ASSERT_GE(probe, 0);
        if (probe == 0)
            _exit(MountSmallFileSystem(share) ? 0 : NO_MOUNT_EXIT);
        int status = 0;
        ASSERT_EQ(waitpid(probe, &status, 0), probe);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            GTEST_SKIP() << "a file system of the test's own cannot be mounted here (unshare and mount need "
                            "CAP_SYS_ADMIN): the full disk is not tried";
        // On a display, where a failure box could be shown and wait.
        server = std::make_unique<XvfbServer>();
    }

    // Starts the game from the store on its own small file system, lets it
    // fill that up to `leave` free bytes, stops it with a stop signal and
    // reads what the stop did, for the test to check.
    FullDiskStop RunToAFullDisk(const std::string& store, std::size_t leave, bool logOnTheFullDisk)
    {
        FullDiskStop seen;
        const std::string share = folder.File("share");
        const std::string dataFolder = folder.File(DATA_FOLDER);
        const std::string filled = folder.File(FILLED_FILE);
        const std::string logElsewhere = folder.File(LOG_ELSEWHERE);
        const std::string display = server->Available() ? server->Display() : "";
        std::vector<std::string> arguments = {"0", "0", "false", "false", "false", "24"};
        const std::string errorFile = folder.File("stderr.txt");
        std::filesystem::remove(filled);
        std::fflush(nullptr);
        pid_t child = fork();
        if (child < 0) {
            seen.trouble = "the game could not be started";
            return seen;
        }
        if (child == 0) {
            ChildGroups::LeadOwnGroupInChild();
            int file = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (file < 0 || dup2(file, STDERR_FILENO) < 0 || chdir(folder.Path().c_str()) != 0)
                _exit(127);
            close(file);
            if (!MountSmallFileSystem(share))
                _exit(NO_MOUNT_EXIT);
            std::error_code error;
            std::filesystem::create_directories(dataFolder, error);
            std::ofstream(dataFolder + "/Storage.xml") << store;
            if (!logOnTheFullDisk)
                std::filesystem::create_symlink(logElsewhere, dataFolder + "/log.htm", error);
            if (error)
                _exit(NO_FOLDER_EXIT);
            setenv("XDG_DATA_HOME", share.c_str(), 1);
            if (!display.empty()) {
                unsetenv("SDL_VIDEODRIVER");
                unsetenv("LP_NUM_THREADS");
                setenv("DISPLAY", display.c_str(), 1);
            }
            StartUp::testhooks::FixSeed(crashreport::RunSeed());
            StartUp::testhooks::StartInGameMode();
            Core::GetControllerManager().addController(new Filler(dataFolder, filled, leave));
            InstallProgramParts();
            _exit(WinMain(arguments));
        }
        children.Adopt(child);

        bool full = WhileRunning(child, UP_LIMIT, [&] { return std::filesystem::exists(filled); });
        // The store's folder, held open through the program's namespace: the
        // file system stays readable after the program and its namespace are gone.
        int held = full ? open(("/proc/" + std::to_string(child) + "/root" + dataFolder).c_str(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                        : -1;
        if (!full || held < 0) {
            Outcome outcome = Finish(child, END_LIMIT, [] {});
            seen.trouble = "the game did not come up and fill its disk: exit " + std::to_string(outcome.exitCode) +
                           "\n" + StandardError() + "\n" + TempDir::Read(logElsewhere);
            return seen;
        }
        seen.cameUp = true;
        seen.before = ReadAt(held, "Storage.xml");
        seen.freeBytes = std::strtoul(TempDir::Read(filled).c_str(), nullptr, 10);

        kill(child, SIGTERM);
        auto stopped = std::chrono::steady_clock::now();
        seen.outcome = Finish(child, END_LIMIT, [] {});
        seen.took = std::chrono::steady_clock::now() - stopped;
        seen.errors = StandardError();
        seen.after = ReadAt(held, "Storage.xml");
        seen.left = NamesIn(held);
        close(held);
        if (!logOnTheFullDisk)
            seen.log = TempDir::Read(logElsewhere);
        std::cout << "a stop with " << leave << " bytes free: the program ended " << seen.took.count() << " s later"
                  << std::endl;
        return seen;
    }

    std::unique_ptr<XvfbServer> server;
};

} // namespace

// No room at all, with the log on the full disk too: a store smaller than a
// page is refused only at its close. Then a page of room, with the log
// elsewhere, and a store larger than a page: its first page is written before
// the disk is full. Each stop ends non-zero within the limit, keeps the store
// byte for byte, leaves no partial new store, and names the file and the reason.
TEST_F(FullDiskSaveTest, AStoreThatCannotBeSavedAtAStopIsReportedAndKeptWhole)
{
    struct Case {
        const char* name;
        std::string store;
        std::size_t leave;
        bool logOnTheFullDisk;
    };
    const Case cases[] = {
        {"no room", TempDir::Read(GAME_TREE + "/StorageDefault.xml"), 0, true},
        {"a page of room", LargeStore(), PAGE, false},
    };
    const std::string named = "Storage.xml cannot be saved and keeps what it held";
    // The new store's write that failed, with the system's reason: a short
    // write, or the close that writes what the runtime held back.
    const std::string reason = "Storage.xml.new cannot be written: No space left on device";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FullDiskStop seen = RunToAFullDisk(c.store, c.leave, c.logOnTheFullDisk);
        ASSERT_TRUE(seen.cameUp) << seen.trouble;
        EXPECT_EQ(seen.freeBytes, c.leave) << "free bytes";
        EXPECT_TRUE(seen.outcome.exited) << seen.errors;
        EXPECT_NE(seen.outcome.exitCode, 0) << seen.errors;
        EXPECT_LT(seen.took, END_LIMIT) << "a box waited for a click";
        // The store as it was, whole, and nothing else left in its folder.
        EXPECT_FALSE(seen.before.empty());
        EXPECT_EQ(seen.after, seen.before);
        EXPECT_EQ(std::count(seen.left.begin(), seen.left.end(), "Storage.xml.new"), 0)
            << "a partial new store is left";
        EXPECT_EQ(std::count(seen.left.begin(), seen.left.end(), "Storage.xml"), 1);
        // Said with the store's name and the system's reason.
        EXPECT_NE(seen.errors.find(named), std::string::npos) << seen.errors;
        EXPECT_NE(seen.errors.find(reason), std::string::npos) << seen.errors;
        EXPECT_FALSE(HoldsCyrillic(seen.errors)) << seen.errors;
        if (!c.logOnTheFullDisk) {
            EXPECT_NE(seen.log.find(named), std::string::npos) << seen.log;
            EXPECT_NE(seen.log.find(reason), std::string::npos) << seen.log;
            EXPECT_FALSE(HoldsCyrillic(seen.log)) << seen.log;
        }
    }
}

} // namespace CZ_TEST_FILE
