// The launcher's folders as a user arranges them: moved to another disk with
// a link left in their place, named by XDG variables before they are made.
// A start that refuses them for good, for a reason that is not the true one,
// leaves its user a screensaver that never shows anything again; one that
// takes a folder of the user's for its own loses what they keep there. The
// launcher runs as an ordinary user, as on a desktop.
#include "launcher/GameFolder.h"
#include "launcher/LauncherStarts.h"
#include "launcher/UnpackRecord.h"
#include "support/TempDir.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace CZ_TEST_FILE {

namespace fs = std::filesystem;

namespace {

// Another user than either, whose folders and links the launcher meets.
constexpr uid_t SOME_USER = 65534;   // nobody, as on Debian
constexpr uid_t SOME_OTHER_USER = 1; // daemon, when the launcher runs as nobody
constexpr int EXIT_NOT_RUN = 1;
constexpr mode_t PRIVATE = 0700;
constexpr char PROGRAM_NAME[] = "corvale-zintra-screensaver: ";
constexpr char ADVICE[] =
    "; make the link lead to a folder of this user's own, or remove it (the next start then unpacks anew)\n";
constexpr char NOT_OURS[] = ", which holds what is not the screensaver's: ";
constexpr char NOTHING_CHANGED[] = " (nothing there is changed)";
constexpr auto STATE_LIMIT = std::chrono::seconds(60);
constexpr auto POLL = std::chrono::milliseconds(20);
// Far below the package, which the module's file holds whole: a start that
// gets as far as writing the module fails there, cheaply.
constexpr rlim_t BELOW_THE_PACKAGE = 2 * 1024 * 1024;

// A folder of the user's own, open to others as most are, with a file in it.
void Papers(const std::string& folder)
{
    fs::create_directories(folder);
    TempDir::Write(folder + "/letter.txt", "the user's");
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
}

class MovedFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!LauncherStarts::OrdinaryUser(uid, gid))
            GTEST_SKIP() << "running as root without the user \"" << LauncherStarts::UNPRIVILEGED_USER << "\" or "
                         << LauncherStarts::SETPRIV << ": the launcher would run as root";
        otherUser = uid == SOME_USER ? SOME_OTHER_USER : SOME_USER;
        // The build tree may be closed to that user.
        ASSERT_EQ(chmod(programs.Path().c_str(), 0755), 0);
        fs::copy_file(CZ_LAUNCHER_PROGRAM, launcher);
    }

    std::string App() const { return home.File(".cache/corvale-zintra"); }
    std::string Game() const { return App() + "/" + launcher::GAME_FOLDER_NAME; }
    std::string Log() const { return TempDir::Read(home.File(".local/state/corvale-zintra/launcher.log")); }
    std::string OtherUser() const { return "another user (uid " + std::to_string(otherUser) + ")"; }

    // Every entry under the folder, and the folder, the user's.
    void GiveToUser(const std::string& folder) const
    {
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
            ASSERT_EQ(lchown(entry.path().c_str(), uid, gid), 0) << entry.path();
        }
        ASSERT_EQ(lchown(folder.c_str(), uid, gid), 0) << folder;
    }
    // The home and the other disk as the user keeps them.
    void GiveAllToUser() const
    {
        GiveToUser(home.Path());
        GiveToUser(elsewhere.Path());
    }

    // Starts the launcher in the screensaver's mode as the user, with the
    // variables (NAME=value) beside a host's; its standard error goes to a
    // file (Errors).
    pid_t StartLauncher(LauncherStarts& starts, const std::vector<std::string>& variables = {})
    {
        std::vector<std::string> environment = LauncherStarts::Environment(home.Path());
        environment.insert(environment.end(), variables.begin(), variables.end());
        pid_t child = starts.Start(launcher, {"/s"}, environment, outside.File("errors.txt"), uid, gid);
        starts.Open();
        return child;
    }
    std::string Errors() const { return TempDir::Read(outside.File("errors.txt")); }

    // Runs the launcher to its end; its exit code, its standard error in
    // errors.
    int RunLauncher(std::string& errors, const std::vector<std::string>& variables = {}, rlim_t fileLimit = 0)
    {
        LauncherStarts starts;
        if (fileLimit != 0)
            starts.Limit(RLIMIT_FSIZE, fileLimit);
        int code = LauncherStarts::ExitCode(StartLauncher(starts, variables));
        errors = Errors();
        return code;
    }

    // The home as an earlier start leaves it, its stand-in program ready.
    void FreshHome()
    {
        fs::remove_all(home.Path());
        fs::create_directories(home.Path());
        PlaceStandInUnpack(home.Path());
    }

    // The game folder moved to the other disk, a link of the user's left in
    // its place; where it is now.
    std::string MoveGameFolder()
    {
        const std::string moved = elsewhere.File("game");
        fs::remove_all(moved);
        fs::rename(Game(), moved);
        fs::create_directory_symlink(moved, Game());
        return moved;
    }

    uid_t uid = 0;
    gid_t gid = 0;
    uid_t otherUser = SOME_USER;
    TempDir home;
    TempDir elsewhere; // another disk, where a user moves what fills the home
    TempDir outside;
    TempDir programs;
    std::string launcher = programs.File("corvale-zintra-screensaver");
};

} // namespace

// The game folder, the launcher's whole cache folder, or the cache folder
// that holds it, moved elsewhere by its user with a link of theirs left in
// its place: the program runs from where the link leads, and what the start
// writes goes there too; the link stays as its user made it.
TEST_F(MovedFoldersTest, AFolderMovedAndLinkedIsUsedWhereItLeads)
{
    struct Case {
        const char* what;
        std::string place;      // what is moved
        std::string gameInside; // the game folder inside it
        std::string closed;     // the folder that the start closes to others
    } cases[] = {
        {"the game folder", Game(), "", ""},
        {"the launcher's cache folder", App(), launcher::GAME_FOLDER_NAME, ""},
        {"the user's cache folder", home.File(".cache"), std::string("corvale-zintra/") + launcher::GAME_FOLDER_NAME,
         "corvale-zintra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshHome();
        const std::string& place = c.place;
        const std::string moved = elsewhere.File("moved");
        fs::remove_all(moved);
        fs::rename(place, moved);
        fs::create_directory_symlink(moved, place);
        const std::string game = moved + "/" + c.gameInside;
        GiveAllToUser();

        std::string errors;
        EXPECT_EQ(RunLauncher(errors), 0) << errors;
        EXPECT_EQ(errors, std::string(SHIPPED_ARGUMENTS) + "window: \n");
        EXPECT_TRUE(fs::is_symlink(place));
        EXPECT_EQ(fs::read_symlink(place), moved);
        EXPECT_TRUE(fs::is_regular_file(game + "/base/loader.jpg"));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(game + "/" + launcher::PROGRAM_FILE_NAME)));
        EXPECT_EQ(fs::status(moved + "/" + c.closed).permissions() & fs::perms::all, fs::perms::owner_all);
    }
}

// A link that cannot be followed (to nothing, to a file, to a folder that is
// not this user's or that holds what is not the screensaver's), or that is
// not this user's, is named as the link it is, with where it leads and what
// to do, at either place; nothing is written where it leads, and the program
// is not run. A file in a folder's place is named as what it is.
TEST_F(MovedFoldersTest, ALinkThatCannotBeFollowedIsNamedWithWhereItLeads)
{
    const bool root = geteuid() == 0;
    const std::string target = elsewhere.File("target");
    enum Others { NONE, TARGET, LINK }; // what is given to another user (chown needs root)
    struct Case {
        const char* what;
        std::string place;                       // where the link is
        void (*make)(const std::string& target); // what the link leads to
        Others others;
        std::string said;
    } cases[] = {
        {"a link to nothing (a disk not mounted)", Game(), [](const std::string&) {}, NONE,
         Game() + " is a link to " + target + ", which does not exist" + ADVICE},
        {"a link to a file", App(), [](const std::string& t) { TempDir::Write(t, "a file"); }, NONE,
         App() + " is a link to " + target + ", which is not a folder" + ADVICE},
        // Either would be closed to others, and the game folder emptied.
        {"a link to a folder of the user's papers", Game(), Papers, NONE,
         Game() + " is a link to " + target + NOT_OURS + "letter.txt" + NOTHING_CHANGED + ADVICE},
        {"the cache folder a link to a folder of the user's papers", App(), Papers, NONE,
         App() + " is a link to " + target + NOT_OURS + "letter.txt" + NOTHING_CHANGED + ADVICE},
        {"a link to another user's folder", Game(), [](const std::string& t) { fs::create_directories(t); }, TARGET,
         Game() + " is a link to " + target + ", a folder that belongs to " + OtherUser() + ADVICE},
        {"a link of another user's", Game(), [](const std::string& t) { fs::create_directories(t); }, LINK,
         "the link " + Game() + " to " + target + " belongs to " + OtherUser() + ADVICE},
        // The home is the user's own: only the link is what is wrong.
        {"the cache folder a link to another user's folder", App(),
         [](const std::string& t) { fs::create_directories(t); }, TARGET,
         App() + " is a link to " + target + ", a folder that belongs to " + OtherUser() + ADVICE},
        {"the cache folder a link of another user's", App(), [](const std::string& t) { fs::create_directories(t); },
         LINK, "the link " + App() + " to " + target + " belongs to " + OtherUser() + ADVICE},
        {"the cache folder a link to the root folder", App(), [](const std::string&) {}, NONE,
         App() + " is a link to /, a folder that belongs to another user (uid 0)" + ADVICE},
    };
    for (const Case& c : cases) {
        if (c.others != NONE && !root)
            continue;
        SCOPED_TRACE(c.what);
        FreshHome();
        fs::remove_all(target);
        c.make(target);
        const std::string& place = c.place;
        fs::remove_all(place);
        fs::create_directory_symlink(c.said.find(" to /,") != std::string::npos ? "/" : target, place);
        GiveAllToUser();
        if (c.others == TARGET) {
            ASSERT_EQ(chown(target.c_str(), otherUser, otherUser), 0);
        }
        if (c.others == LINK) {
            ASSERT_EQ(lchown(place.c_str(), otherUser, otherUser), 0);
        }
        const std::string before = TreeSnapshot::Of(elsewhere.Path());

        std::string errors;
        EXPECT_EQ(RunLauncher(errors), EXIT_NOT_RUN);
        EXPECT_EQ(errors, PROGRAM_NAME + c.said);
        EXPECT_EQ(TreeSnapshot::Of(elsewhere.Path()), before);
        EXPECT_TRUE(fs::is_symlink(place));
    }

    // Not a link: a file in the game folder's place is named as what it is.
    FreshHome();
    fs::remove_all(Game());
    TempDir::Write(Game(), "a file");
    GiveAllToUser();
    std::string errors;
    EXPECT_EQ(RunLauncher(errors), EXIT_NOT_RUN);
    EXPECT_EQ(errors, PROGRAM_NAME + Game() + " is not a folder\n");
    EXPECT_EQ(TempDir::Read(Game()), "a file");
}

// A folder of the user's that a link leads to is the screensaver's only on
// proof: a file or folder of theirs that bears one of the launcher's names
// (its program's, its records', its data's, the game folder's, its lock's, a
// module's) proves nothing, alone or among their papers, at either place a
// link may stand. Each is refused with what is not the screensaver's, and the
// folder is left entry for entry as it was, its mode too.
TEST_F(MovedFoldersTest, AFolderOfTheUsersIsNeverTakenForTheScreensaversOnAName)
{
    const std::string target = elsewhere.File("Documents");
    const std::string game = launcher::GAME_FOLDER_NAME;
    // A record as the launcher writes it, cut short: no longer whole.
    const std::string record = launcher::UnpackRecord::Sealed(ShippedPackageHash() + "\n");
    struct Case {
        const char* what;
        std::string place; // where the link is
        std::string entry; // the user's, under the folder the link leads to
        std::string bytes; // its bytes; a folder with notes in it when empty
        std::string named; // what the refusal names
    } cases[] = {
        {"a folder of notes named like the program", Game(), "corvale-zintra", "", "corvale-zintra/"},
        {"a file named like the program", Game(), "corvale-zintra", "#!/bin/sh\n", "no file"},
        {"a file named like the completion record", Game(), ".unpacked", "my list\n", "no file"},
        {"a file named like the stopped unpack's record", Game(), ".unpacking", "my list\n", "no file"},
        {"the completion record cut short", Game(), ".unpacked", record.substr(0, record.size() - 5), "no file"},
        {"a file named like the settings", Game(), "settings.ini", "[mine]\n", "no file"},
        {"a file named like the program's store", Game(), "base/Storage.xml", "<mine/>\n", "no file"},
        {"the game folder's name on a folder of notes", App(), game, "", "notes.txt"},
        {"a file named like the game folder", App(), game, "notes\n", game},
        {"a file named like the lock", App(), game + ".lock", "notes\n", "lock"},
        {"a file named like a module", App(), "module-abc123", "notes\n", "module-abc123"},
        {"a record named like the completion record, in the game folder", App(), game + "/.unpacked", "my list\n",
         "no file"},
    };
    for (const Case& c : cases) {
        for (bool papers : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (papers ? ", among the user's papers" : ", alone"));
            FreshHome();
            fs::remove_all(target);
            if (papers)
                Papers(target);
            const std::string entry = target + "/" + c.entry;
            fs::create_directories(fs::path(entry).parent_path());
            if (c.bytes.empty()) {
                fs::create_directories(entry);
                TempDir::Write(entry + "/notes.txt", "the user's notes");
            } else {
                TempDir::Write(entry, c.bytes);
            }
            fs::remove_all(c.place);
            fs::create_directory_symlink(target, c.place);
            GiveAllToUser();
            const std::string before = TreeSnapshot::Of(elsewhere.Path());

            std::string errors;
            EXPECT_EQ(RunLauncher(errors), EXIT_NOT_RUN);
            const std::string refused = PROGRAM_NAME + c.place + " is a link to " + target + ", which holds ";
            EXPECT_EQ(errors.rfind(refused, 0), 0u) << errors;
            EXPECT_NE(errors.find(NOTHING_CHANGED + std::string(ADVICE)), std::string::npos) << errors;
            EXPECT_NE(errors.find(papers ? std::string("letter.txt") : c.named), std::string::npos) << errors;
            EXPECT_EQ(TreeSnapshot::Of(elsewhere.Path()), before);
            EXPECT_TRUE(fs::is_symlink(c.place));
        }
    }
}

// The game folder moved and linked by its user, who keeps files of theirs in
// it too. Where the folder still shows itself the screensaver's (its record
// whole), the whole unpack a new package brings replaces what the old record
// and the package list, and leaves the user's files where they are, named in
// the log; where it does not (its record cut short), nothing there is touched.
TEST_F(MovedFoldersTest, WhatTheUserKeepsInAMovedGameFolderStays)
{
    struct Theirs {
        const char* path;
        const char* bytes;
    };
    const Theirs theirs[] = {
        {"notes.txt", "the user's notes"},
        {"mine/letter.txt", "the user's letter"},
        {"base/mine.txt", "the user's data"},
        {"base/Storage.xml", "<Storage/>"}, // the player's progress
    };
    auto place = [&](const std::string& moved) {
        for (const Theirs& file : theirs) {
            fs::create_directories(fs::path(moved + "/" + file.path).parent_path());
            TempDir::Write(moved + "/" + file.path, file.bytes);
        }
    };
    auto kept = [&](const std::string& moved) {
        for (const Theirs& file : theirs)
            EXPECT_EQ(TempDir::Read(moved + "/" + file.path), file.bytes) << file.path;
    };

    // The record cut short: the folder no longer shows whose it is.
    FreshHome();
    std::string moved = MoveGameFolder();
    place(moved);
    const std::string record = TempDir::Read(moved + "/" + launcher::COMPLETION_MARKER_NAME);
    TempDir::Write(moved + "/" + launcher::COMPLETION_MARKER_NAME, record.substr(0, record.size() - 5));
    GiveAllToUser();
    const std::string before = TreeSnapshot::Of(elsewhere.Path());
    std::string errors;
    EXPECT_EQ(RunLauncher(errors), EXIT_NOT_RUN);
    EXPECT_NE(errors.find(NOT_OURS + std::string("base/mine.txt, mine/, notes.txt") + NOTHING_CHANGED),
              std::string::npos)
        << errors;
    EXPECT_EQ(TreeSnapshot::Of(elsewhere.Path()), before);

    // A whole record of an earlier package, which made a file the new one
    // does not hold: the package is unpacked whole, the program started.
    FreshHome();
    moved = MoveGameFolder();
    place(moved);
    fs::create_directories(moved + "/old");
    TempDir::Write(moved + "/old/gone.txt", "of the old package");
    struct stat info;
    ASSERT_EQ(lstat((moved + "/old/gone.txt").c_str(), &info), 0);
    launcher::UnpackRecord old = launcher::UnpackRecord::OfFolder(
        moved + "/", "an earlier package", [](const std::string& path) { return path != "old/gone.txt"; });
    TempDir::Write(moved + "/" + launcher::COMPLETION_MARKER_NAME, old.Text());
    GiveAllToUser();

    LauncherStarts starts;
    pid_t child = StartLauncher(starts);
    // The note comes before the program starts; the program, which draws,
    // is stopped as its host stops it.
    const auto end = std::chrono::steady_clock::now() + STATE_LIMIT;
    auto ended = [&] {
        siginfo_t info{};
        return waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
    };
    while (Log().find("what is not the screensaver's") == std::string::npos && std::chrono::steady_clock::now() < end &&
           !ended())
        std::this_thread::sleep_for(POLL);
    kill(child, SIGTERM);
    EXPECT_EQ(LauncherStarts::ExitCode(child), 0) << Errors();
    EXPECT_NE(Log().find("left in " + moved + "/ what is not the screensaver's: base/mine.txt, mine/, notes.txt\n"),
              std::string::npos)
        << Log();
    kept(moved);
    EXPECT_FALSE(fs::exists(moved + "/old"));
    EXPECT_TRUE(fs::is_symlink(Game()));
    // The package's program in the stand-in's place.
    EXPECT_GT(fs::file_size(moved + "/" + launcher::PROGRAM_FILE_NAME), std::strlen(STAND_IN_PROGRAM));
}

// The folders XDG_CACHE_HOME and XDG_CONFIG_HOME name, not made yet nor the
// folders above them: made as the log's are, each new one closed to others.
// The start gets as far as writing the unpacking module into the cache
// folder, where a file size limit ends it (an unpack costs seconds).
TEST_F(MovedFoldersTest, FoldersTheXdgVariablesNameAreMadeWithTheFoldersAboveThem)
{
    const std::string cache = home.File("disk/caches/mine");
    const std::string config = home.File("settings/of/mine");
    GiveAllToUser();
    std::string errors;
    EXPECT_EQ(RunLauncher(errors, {"XDG_CACHE_HOME=" + cache, "XDG_CONFIG_HOME=" + config}, BELOW_THE_PACKAGE),
              EXIT_NOT_RUN);
    const std::string failed = std::string(PROGRAM_NAME) +
                               "cannot unpack the program: cannot write the module's file " + cache +
                               "/corvale-zintra/module-";
    EXPECT_EQ(errors.rfind(failed, 0), 0u) << errors;
    EXPECT_NE(errors.find(": File too large\n"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("No such file"), std::string::npos) << errors;
    EXPECT_TRUE(fs::is_regular_file(config + "/corvale-zintra/registry.ini")) << errors;
    for (const std::string& folder :
         {home.File("disk"), home.File("disk/caches"), cache, cache + "/corvale-zintra", home.File("settings"),
          home.File("settings/of"), config, config + "/corvale-zintra"}) {
        struct stat info;
        ASSERT_EQ(lstat(folder.c_str(), &info), 0) << folder;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << folder;
        EXPECT_EQ(info.st_mode & 0777, PRIVATE) << folder;
    }
}

} // namespace CZ_TEST_FILE
