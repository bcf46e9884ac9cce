#pragma once
#include "launcher/GameFolder.h"
#include "support/ChildGroups.h"
#include "support/ExecWith.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sched.h>
#include <filesystem>
#include <functional>
#include <pwd.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

// Starts of the built launcher as a host makes them, over a home the test
// prepares: several at one moment, and as another user.

// In the program's place in PlaceStandInUnpack: says on standard error, which
// the launcher passes on, what it was given, and ends.
inline const char* const STAND_IN_PROGRAM = "#!/bin/sh\n"
                                            "echo \"arguments: $*\" >&2\n"
                                            "echo \"window: $XSCREENSAVER_WINDOW\" >&2\n";

// A complete unpack of the shipped package in the home's cache folder, as an
// earlier start leaves it, but for the program: a stand-in, so that the
// launcher runs to its end by itself and what it passed on can be read.
// The shipped package's hash as a completion record holds it; taken once, as
// hashing the package costs a sanitized test seconds.
inline const std::string& ShippedPackageHash()
{
    static const std::string hash = launcher::GameFolder::PackageHash(TempDir::Read(CZ_LAUNCHER_PACKAGE));
    return hash;
}

inline void PlaceStandInUnpack(const std::string& home)
{
    const std::string& hash = ShippedPackageHash();
    constexpr mode_t PRIVATE = 0700;
    const std::string app = home + "/.cache/corvale-zintra";
    const std::string game = app + "/" + launcher::GAME_FOLDER_NAME;
    std::filesystem::create_directories(game + "/base");
    for (const std::string& folder : {app, game, game + "/base"})
        ASSERT_EQ(chmod(folder.c_str(), PRIVATE), 0) << folder;
    const std::string program = game + "/" + launcher::PROGRAM_FILE_NAME;
    TempDir::Write(program, STAND_IN_PROGRAM);
    ASSERT_EQ(chmod(program.c_str(), PRIVATE), 0);
    TempDir::Write(game + "/" + launcher::COMPLETION_MARKER_NAME, launcher::UnpackRecord::Sealed(hash + "\n"));
}

// What the stand-in says for the settings as they ship.
inline const char* const SHIPPED_ARGUMENTS = "arguments: 45 75 false false true 12\n";

// The launchers of one test, each held at a gate until Open(), so that those
// started together leave it at one moment, and ended with the test whatever
// its outcome.
class LauncherStarts {
public:
    static constexpr const char* SETPRIV = "/usr/bin/setpriv";

    LauncherStarts()
    {
        if (pipe2(_gate, O_CLOEXEC) != 0)
            _gate[0] = _gate[1] = -1;
    }
    ~LauncherStarts()
    {
        Open();
        if (_gate[0] >= 0)
            close(_gate[0]);
    }
    LauncherStarts(const LauncherStarts&) = delete;
    LauncherStarts& operator=(const LauncherStarts&) = delete;

    // The user a test runs the launcher as, as on a desktop: this process's,
    // or, where that is root (for whom file modes and owners do not hold),
    // the unprivileged user "nobody"; false when root has no such user, or
    // no setpriv to become one.
    static bool OrdinaryUser(uid_t& uid, gid_t& gid)
    {
        uid = getuid();
        gid = getgid();
        if (uid != 0)
            return true;
        passwd* user = getpwnam(UNPRIVILEGED_USER);
        if (!user || access(SETPRIV, X_OK) != 0)
            return false;
        uid = user->pw_uid;
        gid = user->pw_gid;
        return true;
    }
    static constexpr const char* UNPRIVILEGED_USER = "nobody";

    // The environment of a launcher in the home: only what a host passes on,
    // and the sanitizers' options of the test.
    static std::vector<std::string> Environment(const std::string& home, const std::string& display = "")
    {
        std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=" + home, "SDL_VIDEODRIVER=offscreen",
                                                "SDL_AUDIODRIVER=dummy"};
        if (!display.empty())
            environment.push_back("DISPLAY=" + display);
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (const char* value = std::getenv(name))
                environment.push_back(std::string(name) + "=" + value);
        return environment;
    }

    // Starts the launcher at the path with the arguments and the environment,
    // as the user when uid is not this process's own; its standard error goes
    // into the file. It runs once the gate is open.
    pid_t Start(const std::string& launcher, std::vector<std::string> arguments, std::vector<std::string> environment,
                const std::string& errorFile, uid_t uid, gid_t gid)
    {
        arguments.insert(arguments.begin(), launcher);
        if (uid != getuid()) {
            std::vector<std::string> asUser = {SETPRIV, "--reuid=" + std::to_string(uid),
                                               "--regid=" + std::to_string(gid), "--clear-groups", "--"};
            arguments.insert(arguments.begin(), asUser.begin(), asUser.end());
        }
        pid_t child = fork();
        if (child == 0) {
            ChildGroups::LeadOwnGroupInChild();
            if (_processor >= 0) {
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(_processor, &one);
                sched_setaffinity(0, sizeof one, &one);
            }
            for (const auto& [resource, value] : _limits) {
                rlimit limit{value, value};
                if (setrlimit(resource, &limit) != 0)
                    _exit(126);
            }
            int error = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (error < 0 || dup2(error, STDERR_FILENO) < 0)
                _exit(126);
            close(_gate[1]);
            char none;
            while (read(_gate[0], &none, 1) < 0 && errno == EINTR) {
            }
            ExecWith(arguments, environment);
        }
        _groups.Adopt(child);
        return child;
    }

    // The launchers started from now on share one processor, as on a busy
    // machine: taking turns on it, those started together stay together.
    void ShareOneProcessor()
    {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
            return;
        for (int processor = 0; processor < CPU_SETSIZE; ++processor)
            if (CPU_ISSET(processor, &allowed)) {
                _processor = processor;
                return;
            }
    }

    // The launchers started from now on run under the limit (a resource of
    // setrlimit), as under a shell's ulimit: the test itself does not.
    void Limit(int resource, rlim_t value) { _limits.emplace_back(resource, value); }

    // Lets every launcher started so far go.
    void Open()
    {
        if (_gate[1] >= 0)
            close(_gate[1]);
        _gate[1] = -1;
    }

    // The launcher's exit code; -1 when it ended otherwise or ran past the
    // limit, which is generous: a sanitizer build on a loaded machine is slow.
    // Calls meanwhile now and then while it runs (a test answers what the
    // program shows).
    static int ExitCode(
        pid_t child, const std::function<void()>& meanwhile = [] {})
    {
        constexpr auto LIMIT = std::chrono::seconds(120);
        return ExitCodeWithin(child, LIMIT, meanwhile);
    }
    // The same within the limit given: a stopped launcher's end is waited
    // for a shorter time than a whole run's. One that runs past it is ended
    // with its group, its threads' stacks in the failure.
    static int ExitCodeWithin(
        pid_t child, std::chrono::seconds limit, const std::function<void()>& meanwhile = [] {})
    {
        constexpr auto POLL = std::chrono::milliseconds(20);
        const auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            meanwhile();
            if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "the launcher did not end; the stacks of its threads and of the program's:\n"
                              << ChildGroups::EndHungGroup(child);
                return -1;
            }
            std::this_thread::sleep_for(POLL);
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    int _gate[2] = {-1, -1};
    int _processor = -1;
    std::vector<std::pair<int, rlim_t>> _limits;
    ChildGroups _groups;
};
