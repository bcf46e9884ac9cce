// An unpack that a stop cut off (the user back before the module was done,
// which on a busy machine may take longer than a screensaver runs) goes on at
// the next start from the files that are whole; nothing it left is taken as
// whole or complete when it is not.
#include "FakeGameRun.h"
#include "LauncherStarts.h"
#include "launcher/GameFolder.h"
#include "launcher/GameRunner.h"
#include "launcher/PackageFiles.h"
#include "launcher/ShippedResources.h"
#include "launcher/UnpackRecord.h"
#include "support/ChildGroups.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace CZ_TEST_FILE {

using namespace launcher;
namespace fs = std::filesystem;

namespace {

constexpr auto STATE_LIMIT = std::chrono::seconds(20);
constexpr auto POLL = std::chrono::milliseconds(10);

// A file as the list of the package's files has it.
std::string ListLine(const std::string& path, const std::string& bytes, const char* permissions)
{
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08lX",
                  crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
    return std::to_string(bytes.size()) + " " + crc + " " + permissions + " " + path + "\n";
}

// What identifies a file as the one written then: a file written again is a
// new one, or has a new time.
struct Written {
    ino_t inode = 0;
    timespec time{};
    bool operator==(const Written& other) const
    {
        return inode == other.inode && time.tv_sec == other.time.tv_sec && time.tv_nsec == other.time.tv_nsec;
    }
};

Written WrittenOf(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return {};
    return {info.st_ino, info.st_mtim};
}

// The process's file mode mask for a test's time.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : _before(umask(mask)) {}
    ~ScopedUmask() { umask(_before); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t _before;
};

class StoppedUnpackTest : public FakeGameRun {
protected:
    std::string Game() const { return dir.File("cache/corvale-zintra/") + GAME_FOLDER_NAME + "/"; }
    bool ProgramRan() const { return fs::exists(Game() + "arguments.txt"); }
    // What a whole unpack of the package leaves, until its completion record
    // is written: the marker of an unpack under way.
    void MakeStopped(const std::string& package)
    {
        fs::remove(Game() + COMPLETION_MARKER_NAME);
        TempDir::Write(Game() + STOPPED_UNPACK_MARKER_NAME,
                       UnpackRecord::Sealed(GameFolder::PackageHash(package) + "\n"));
    }

    // Runs the launcher in a process of its own, as a host starts it, until
    // the file appears (the module says it is held there), then stops it as
    // the host does; its exit status.
    int StopOnceThere(const std::string& held)
    {
        return EndOnceThere(held, [](pid_t launcher) { kill(launcher, SIGTERM); });
    }
    // The same, ended by the call given the launcher's process.
    int EndOnceThere(const std::string& held, const std::function<void(pid_t)>& end)
    {
        pid_t child = fork();
        if (child == 0) {
            ChildGroups::LeadOwnGroupInChild();
            _exit(RunGame(run) ? 0 : 1);
        }
        launched.Adopt(child);
        const auto limit = std::chrono::steady_clock::now() + STATE_LIMIT;
        while (!fs::exists(held) && waitpid(child, nullptr, WNOHANG) == 0 && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(POLL);
        EXPECT_TRUE(fs::exists(held)) << "the module was not held";
        end(child);
        // A stop ends the launcher at once; a launcher that outlives the
        // limit is no stopped one.
        return LauncherStarts::ExitCodeWithin(child, STATE_LIMIT);
    }

    ChildGroups launched;
};

// Stands in for the module: unpacks its three files whole ("-y -o<folder>"),
// or those named ("x -y -o<folder> -- <names>"), each written, then given its
// time and permissions, as the module does. While the file "hold" is beside
// the game folder, it writes the first file it unpacks, begins the next,
// says so ("held", its process in "pid") and waits to be stopped; with the
// file "slow" there too, it takes no notice of SIGTERM, as the module that
// ends only at its next check. Each run is noted in "runs.txt".
constexpr char FIRST[] = "the first file, whole\n";
constexpr char SECOND[] = "the second file, of which a stop leaves a part\n";
constexpr char PROGRAM[] = "#!/bin/sh\necho ran > arguments.txt\n";
const std::string HELD_MODULE = std::string("#!/bin/sh\n"
                                            "for a; do case \"$a\" in -o*) out=\"${a#-o}\";; esac; done\n"
                                            "app=\"$out/..\"\n"
                                            "echo \"$*\" >> \"$app/runs.txt\"\n"
                                            "names='base/first.txt base/second.txt corvale-zintra'\n"
                                            "if [ \"$1\" = x ]; then shift 4; names=\"$*\"; fi\n"
                                            "put() {\n"
                                            "  mkdir -p \"$out/base\"\n"
                                            "  case \"$1\" in\n"
                                            "    base/first.txt) printf '") +
                                FIRST +
                                "' > \"$out/$1\"; chmod 644 \"$out/$1\";;\n"
                                "    base/second.txt) printf '" +
                                SECOND +
                                "' > \"$out/$1\"; chmod 644 \"$out/$1\";;\n"
                                "    corvale-zintra) printf '#!/bin/sh\\necho ran > arguments.txt\\n' > \"$out/$1\";"
                                " chmod 700 \"$out/$1\";;\n"
                                "  esac\n"
                                "}\n"
                                "done=0\n"
                                "for name in $names; do\n"
                                "  if [ $done = 1 ] && [ -e \"$app/hold\" ]; then\n"
                                "    printf 'a part' > \"$out/$name\"; echo $$ > \"$app/pid\"; touch \"$app/held\"\n"
                                "    [ -e \"$app/slow\" ] && trap '' TERM\n"
                                "    exec sleep 60\n"
                                "  fi\n"
                                "  put \"$name\"; done=1\n"
                                "done\n";

// The held module as the package, with the list of its files, and the
// cache folder it is held beside; empty when that folder cannot be made.
std::string UseHeldModule(GameRun& run, const TempDir& dir)
{
    run.package = HELD_MODULE;
    run.packageFiles = ListLine("base/first.txt", FIRST, "644") + ListLine("base/second.txt", SECOND, "644") +
                       ListLine("corvale-zintra", PROGRAM, "700");
    const std::string app = dir.File("cache/corvale-zintra");
    fs::create_directories(dir.File("cache"));
    return mkdir(app.c_str(), 0700) == 0 ? app : "";
}

} // namespace

// Three short starts bring the program where each is stopped before the
// module is done: each keeps what the ones before made whole and unpacks only
// the rest. A stop never leaves a completion record; a file a stop cut short
// is unpacked again.
TEST_F(StoppedUnpackTest, ShortStartsGoOnFromWhatIsWhole)
{
    const std::string app = UseHeldModule(run, dir);
    ASSERT_FALSE(app.empty());
    const std::string hold = app + "/hold", held = app + "/held";
    const std::string stopped =
        "the unpack into " + Game() + " was stopped; the next start goes on from what is whole\n";

    // Stopped while the second file is written: the first is whole.
    TempDir::Write(hold, "");
    EXPECT_EQ(StopOnceThere(held), 0);
    EXPECT_NE(Log().find(stopped), std::string::npos) << Log();
    EXPECT_FALSE(fs::exists(Game() + COMPLETION_MARKER_NAME));
    EXPECT_EQ(TempDir::Read(Game() + "base/first.txt"), FIRST);
    EXPECT_EQ(TempDir::Read(Game() + "base/second.txt"), "a part");
    EXPECT_FALSE(ProgramRan());
    const Written first = WrittenOf(Game() + "base/first.txt");

    // Stopped again while the program is written: the second file, cut short
    // before, is unpacked whole again; the first is left as it was.
    fs::remove(held);
    fs::remove(dir.File(".local/state/corvale-zintra/launcher.log"));
    EXPECT_EQ(StopOnceThere(held), 0);
    EXPECT_NE(Log().find(stopped), std::string::npos) << Log();
    EXPECT_FALSE(fs::exists(Game() + COMPLETION_MARKER_NAME));
    EXPECT_TRUE(WrittenOf(Game() + "base/first.txt") == first);
    EXPECT_EQ(TempDir::Read(Game() + "base/second.txt"), SECOND);
    EXPECT_EQ(TempDir::Read(Game() + "corvale-zintra"), "a part");
    const Written second = WrittenOf(Game() + "base/second.txt");

    // The third start unpacks the program alone, completes the unpack and
    // runs the program.
    fs::remove(hold);
    fs::remove(dir.File(".local/state/corvale-zintra/launcher.log"));
    ASSERT_TRUE(RunGame(run)) << Log();
    EXPECT_TRUE(ProgramRan());
    EXPECT_TRUE(WrittenOf(Game() + "base/first.txt") == first);
    EXPECT_TRUE(WrittenOf(Game() + "base/second.txt") == second);
    EXPECT_EQ(TempDir::Read(Game() + "corvale-zintra"), PROGRAM);
    const std::string o = "-o" + Game();
    EXPECT_EQ(TempDir::Read(app + "/runs.txt"),
              "-y " + o + "\nx -y " + o + " -- base/second.txt corvale-zintra\nx -y " + o + " -- corvale-zintra\n");
    EXPECT_NE(Log().find("went on with the unpack into " + Game() +
                         " that was stopped, keeping the files that were whole (2 of 3)\n"),
              std::string::npos)
        << Log();
    EXPECT_TRUE(UnpackRecord::IsWhole(TempDir::Read(Game() + COMPLETION_MARKER_NAME)));
    EXPECT_FALSE(fs::exists(Game() + STOPPED_UNPACK_MARKER_NAME));
    // The record is of the files as they are now: the next start finds them
    // so and unpacks nothing.
    fs::remove(Game() + "arguments.txt");
    ASSERT_TRUE(RunGame(run));
    EXPECT_TRUE(ProgramRan());
    const std::string runs = TempDir::Read(app + "/runs.txt");
    EXPECT_EQ(std::count(runs.begin(), runs.end(), '\n'), 3) << runs;

    // Without a list of the package's files nothing tells which are whole:
    // a stop leaves nothing but what the program stored, and the next start
    // unpacks whole.
    run.packageFiles = "";
    fs::remove_all(Game());
    fs::remove(held);
    TempDir::Write(hold, "");
    EXPECT_EQ(StopOnceThere(held), 0);
    EXPECT_FALSE(fs::exists(Game()));
}

// The module keeps nothing a stop needs: a stop ends it at once, whatever
// it would do with SIGTERM (the real one ends at its next check, which on a
// busy machine comes seconds later), and the next start goes on.
TEST_F(StoppedUnpackTest, AStopEndsTheModuleAtOnce)
{
    const std::string app = UseHeldModule(run, dir);
    ASSERT_FALSE(app.empty());
    TempDir::Write(app + "/hold", "");
    TempDir::Write(app + "/slow", "");
    EXPECT_EQ(StopOnceThere(app + "/held"), 0);
    EXPECT_EQ(TempDir::Read(Game() + "base/first.txt"), FIRST);
    fs::remove(app + "/hold");
    ASSERT_TRUE(RunGame(run)) << Log();
    EXPECT_TRUE(ProgramRan());
    EXPECT_EQ(TempDir::Read(Game() + "base/second.txt"), SECOND);
}

// The module ended alone by a signal while it unpacks (the kernel's
// out-of-memory killer ends the largest process, which the module is): the
// start fails and says why, but what the module made whole is kept as a stop
// keeps it, first unpack, going on or mending alike, so that each start
// brings the unpack further instead of beginning it again.
TEST_F(StoppedUnpackTest, AModuleEndedByASignalKeepsWhatItMadeWhole)
{
    const std::string app = UseHeldModule(run, dir);
    ASSERT_FALSE(app.empty());
    const std::string hold = app + "/hold", held = app + "/held";
    // Held no more once killed: a module run after it unpacks to its end.
    const auto killModule = [&](pid_t) {
        fs::remove(hold);
        kill(pid_t(std::stol(TempDir::Read(app + "/pid"))), SIGKILL);
    };
    const std::string failed =
        "cannot unpack the program: the module failed to unpack into " + Game() + ": it was ended by signal 9 (Killed)";
    const auto startKilled = [&] {
        fs::remove(held);
        fs::remove(dir.File(".local/state/corvale-zintra/launcher.log"));
        TempDir::Write(hold, "");
        return EndOnceThere(held, killModule);
    };

    // Killed in the first unpack, while the second file is written.
    EXPECT_EQ(startKilled(), 1);
    EXPECT_NE(Log().find(failed + "; the next start goes on from what it made whole\n"), std::string::npos) << Log();
    EXPECT_EQ(TempDir::Read(Game() + "base/first.txt"), FIRST);
    EXPECT_TRUE(fs::exists(Game() + STOPPED_UNPACK_MARKER_NAME));
    EXPECT_FALSE(fs::exists(Game() + COMPLETION_MARKER_NAME));
    EXPECT_FALSE(ProgramRan());
    const Written first = WrittenOf(Game() + "base/first.txt");

    // Killed again as it goes on, while the program is written.
    EXPECT_EQ(startKilled(), 1);
    EXPECT_NE(Log().find(failed + "; the next start goes on from what it made whole\n"), std::string::npos) << Log();
    EXPECT_TRUE(WrittenOf(Game() + "base/first.txt") == first);
    EXPECT_EQ(TempDir::Read(Game() + "base/second.txt"), SECOND);
    const Written second = WrittenOf(Game() + "base/second.txt");

    // The next start unpacks the program alone and runs it.
    fs::remove(dir.File(".local/state/corvale-zintra/launcher.log"));
    ASSERT_TRUE(RunGame(run)) << Log();
    EXPECT_TRUE(ProgramRan());
    EXPECT_TRUE(WrittenOf(Game() + "base/first.txt") == first);
    EXPECT_TRUE(WrittenOf(Game() + "base/second.txt") == second);
    EXPECT_NE(Log().find("went on with the unpack into " + Game() +
                         " that was stopped, keeping the files that were whole (2 of 3)\n"),
              std::string::npos)
        << Log();
    const std::string o = "-o" + Game();
    EXPECT_EQ(TempDir::Read(app + "/runs.txt"),
              "-y " + o + "\nx -y " + o + " -- base/second.txt corvale-zintra\nx -y " + o + " -- corvale-zintra\n");

    // Killed while it puts back what was removed from the complete unpack:
    // the record stands and the rest is left as it was, for the next start to
    // mend (this stand-in gives no file its archive's time, so it unpacks
    // whole what it cannot put back as recorded).
    const std::string record = TempDir::Read(Game() + COMPLETION_MARKER_NAME);
    fs::remove(Game() + "base/second.txt");
    fs::remove(Game() + "corvale-zintra");
    EXPECT_EQ(startKilled(), 1);
    EXPECT_NE(Log().find("the module failed to unpack into " + Game() +
                         ": it was ended by signal 9 (Killed); what is no longer as unpacked in " + Game() +
                         " is not put back: base/second.txt, corvale-zintra\n"),
              std::string::npos)
        << Log();
    EXPECT_EQ(TempDir::Read(Game() + COMPLETION_MARKER_NAME), record);
    EXPECT_TRUE(WrittenOf(Game() + "base/first.txt") == first);
    EXPECT_EQ(TempDir::Read(Game() + "base/second.txt"), SECOND);
    fs::remove(Game() + "arguments.txt");
    fs::remove(dir.File(".local/state/corvale-zintra/launcher.log"));
    ASSERT_TRUE(RunGame(run)) << Log();
    EXPECT_TRUE(ProgramRan());
    EXPECT_EQ(TempDir::Read(Game() + "corvale-zintra"), PROGRAM);
}

// A folder of the unpack moved elsewhere by its user, a link left in its
// place: its files are not the tree's own, however whole they look through
// the link. A stopped unpack that goes on, and the check of a complete one,
// put a real folder in the link's place with the files unpacked again, and
// the record lists them, so that the tree needs nothing of the moved copy
// (which is left as it is) and the start after the copy is gone is as any.
// The player's progress stored there goes on in the real folder.
TEST_F(StoppedUnpackTest, WhatLiesBehindALinkIsNotTheTreesOwn)
{
    struct Case {
        const char* what;
        bool stopped;
        const char* said; // the note of the start that meets the link
    };
    const Case cases[] = {
        {"a stopped unpack goes on", true, " that was stopped, keeping the files that were whole (2 of 3)\n"},
        {"a complete unpack", false, ": base/data.txt\n"},
    };
    const std::string moved = dir.File("moved-base");
    // What the stand-in program writes beside itself, which a stopped unpack
    // never holds: a record made of the folder would list it.
    const auto forgetProgramRun = [&] {
        for (const char* file : {"arguments.txt", "folder.txt", "pid.txt", "window.txt", "tunables.txt"})
            fs::remove(Game() + file);
        fs::remove(dir.File(".local/state/corvale-zintra/launcher.log"));
    };
    // The usual one of a desktop, under which a folder the module makes for
    // the files it puts back has the mode a whole unpack gives it.
    constexpr mode_t DESKTOP_UMASK = 022;
    const ScopedUmask desktop(DESKTOP_UMASK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Game());
        ASSERT_TRUE(RunGame(run));
        const std::string data = TempDir::Read(Game() + "base/data.txt");
        const unsigned unpacked = unsigned(fs::status(Game() + "base").permissions());
        TempDir::Write(Game() + "base/Storage.xml", "the player's progress");
        // Moved as a user moves it: the same files, their times and all.
        fs::rename(Game() + "base", moved);
        fs::create_directory_symlink(moved, Game() + "base");
        const Written copy = WrittenOf(moved + "/data.txt");
        const Written copyStored = WrittenOf(moved + "/Storage.xml");
        if (c.stopped)
            MakeStopped(run.package);
        forgetProgramRun();

        ASSERT_TRUE(RunGame(run)) << Log();
        EXPECT_TRUE(ProgramRan());
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(Game() + "base")));
        // As unpacked, not closed as the game folder is that holds it.
        EXPECT_EQ(unsigned(fs::symlink_status(Game() + "base").permissions()), unpacked);
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(Game() + "base/data.txt")));
        EXPECT_EQ(TempDir::Read(Game() + "base/data.txt"), data);
        EXPECT_TRUE(WrittenOf(moved + "/data.txt") == copy) << "the moved copy was written";
        EXPECT_TRUE(WrittenOf(moved + "/Storage.xml") == copyStored) << "the moved copy was written";
        EXPECT_EQ(TempDir::Read(Game() + "base/Storage.xml"), "the player's progress");
        const std::string note =
            c.stopped ? "went on with the unpack into " : "put back what was no longer as unpacked in ";
        EXPECT_NE(Log().find(note + Game() + c.said), std::string::npos) << Log();
        EXPECT_NE(TempDir::Read(Game() + COMPLETION_MARKER_NAME).find(" base/data.txt\n"), std::string::npos);

        // The copy gone, nothing is missed.
        fs::remove_all(moved);
        forgetProgramRun();
        ASSERT_TRUE(RunGame(run));
        EXPECT_TRUE(ProgramRan());
        EXPECT_EQ(TempDir::Read(Game() + "base/data.txt"), data);
        EXPECT_FALSE(fs::exists(dir.File(".local/state/corvale-zintra/launcher.log"))) << Log();
    }
}

// What a stop may leave in a file's place is not taken as whole, however
// little it differs: the next start unpacks that file alone, keeps the others
// as they were, and completes the unpack. A marker that is not of this
// package, or not whole, is no stopped unpack to go on with: the package is
// unpacked whole (what the program stored kept).
TEST_F(StoppedUnpackTest, WhatIsNotWholeIsUnpackedAgainAndOnlyThat)
{
    struct Case {
        const char* what;
        const char* file; // the file spoiled; null when none is
        void (*spoil)(const std::string& path);
        bool goesOn;
    };
    // The time a file had, put back after its bytes were changed: only its
    // bytes tell.
    static const auto keepingTime = [](const std::string& path, void (*change)(const std::string&)) {
        struct stat before;
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        change(path);
        timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    };
    const Case cases[] = {
        {"nothing left to unpack: stopped before its record was written", nullptr, nullptr, true},
        {"not yet made", "base/data.txt", [](const std::string& path) { fs::remove(path); }, true},
        {"cut short", "base/data.txt", [](const std::string& path) { fs::resize_file(path, 3); }, true},
        {"made at its size, its bytes not all written, its time given", "settings.ini",
         [](const std::string& path) {
             keepingTime(path,
                         [](const std::string& file) { TempDir::Write(file, std::string(fs::file_size(file), '\0')); });
         },
         true},
        {"written, not yet given its permissions", "corvale-zintra",
         [](const std::string& path) { ASSERT_EQ(chmod(path.c_str(), 0600), 0); }, true},
        {"a marker of another package", nullptr,
         [](const std::string& game) {
             TempDir::Write(game + STOPPED_UNPACK_MARKER_NAME, UnpackRecord::Sealed("fnv1a64:0000000000000000\n"));
         },
         false},
        {"a marker cut short", nullptr,
         [](const std::string& game) {
             std::string marker = TempDir::Read(game + STOPPED_UNPACK_MARKER_NAME);
             TempDir::Write(game + STOPPED_UNPACK_MARKER_NAME, marker.substr(0, marker.size() - 2));
         },
         false},
    };
    const std::vector<std::string> files = {"base/data.txt", "corvale-zintra", "settings.ini"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Game());
        ASSERT_TRUE(RunGame(run));
        std::map<std::string, std::string> whole;
        for (const std::string& file : files)
            whole[file] = TempDir::Read(Game() + file);
        TempDir::Write(Game() + "base/Storage.xml", "the player's progress");
        TempDir::Write(Game() + "left-over.txt", "of the unpack before");
        MakeStopped(run.package);
        if (c.spoil)
            c.spoil(c.file ? Game() + c.file : Game());
        std::map<std::string, Written> before;
        for (const std::string& file : files)
            before[file] = WrittenOf(Game() + file);
        fs::remove(Game() + "arguments.txt");
        fs::remove(dir.File(".local/state/corvale-zintra/launcher.log"));

        ASSERT_TRUE(RunGame(run)) << Log();
        EXPECT_TRUE(ProgramRan());
        for (const std::string& file : files) {
            SCOPED_TRACE(file);
            ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(Game() + file)));
            EXPECT_EQ(TempDir::Read(Game() + file), whole[file]);
            if (c.goesOn && (!c.file || file != c.file)) {
                EXPECT_TRUE(WrittenOf(Game() + file) == before[file]) << "written again";
            }
        }
        EXPECT_EQ(fs::status(Game() + "corvale-zintra").permissions() & fs::perms::all, fs::perms::owner_all);
        EXPECT_EQ(TempDir::Read(Game() + "base/Storage.xml"), "the player's progress");
        EXPECT_EQ(fs::exists(Game() + "left-over.txt"), c.goesOn) << "unpacked whole when it does not go on";
        EXPECT_TRUE(UnpackRecord::IsWhole(TempDir::Read(Game() + COMPLETION_MARKER_NAME)));
        EXPECT_FALSE(fs::exists(Game() + STOPPED_UNPACK_MARKER_NAME));
        const std::string wentOn = "went on with the unpack into " + Game() +
                                   " that was stopped, keeping the files that were whole (" + (c.file ? "2" : "3") +
                                   " of 3)\n";
        EXPECT_EQ(Log().find(wentOn) != std::string::npos, c.goesOn) << Log();
        // A stopped unpack, of this package or another, has no completion
        // record to miss: no news.
        EXPECT_EQ(Log().find("its completion record"), std::string::npos) << Log();
    }
}

// The list comes with the launcher; one that is damaged, or names a path out
// of the game folder (whose file would be removed before it is unpacked
// again), is no list: no stopped unpack goes on by it.
TEST(PackageFilesTest, OnlyAWholeListOfPathsInsideTheFolderIsRead)
{
    struct Case {
        std::string text;
        bool read;
    };
    const Case cases[] = {
        {"29 5149BAEC 644 base/data.txt\n542 AF4F6D18 700 corvale-zintra\n", true},
        {"3 ED6F7A7A 644 base/x/a;b c.txt\n", true},
        {"", false},
        {"29 5149BAEC 644 base/data.txt", false},
        {"29 5149BAEC 644 base/data.txt\n\n", false},
        {"29 5149BAEC base/data.txt\n", false},
        {"-29 5149BAEC 644 base/data.txt\n", false},
        {"29 15149BAEC 644 base/data.txt\n", false},
        {"29 5149BAEC 17777 base/data.txt\n", false},
        {"29 5149BAEC 644 \n", false},
        {"29 5149BAEC 644 /etc/passwd\n", false},
        {"29 5149BAEC 644 ../elsewhere.txt\n", false},
        {"29 5149BAEC 644 base/../../elsewhere.txt\n", false},
        {"29 5149BAEC 644 base/..\n", false},
        {"29 5149BAEC 644 ..\n", false},
    };
    for (const Case& c : cases) {
        PackageFiles files;
        EXPECT_EQ(PackageFiles::Parse(c.text, files), c.read) << c.text;
        EXPECT_EQ(files.Count(), c.read ? std::size_t(std::count(c.text.begin(), c.text.end(), '\n')) : 0u) << c.text;
    }
}

} // namespace CZ_TEST_FILE
