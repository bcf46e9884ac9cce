#pragma once
// Screensavers of the same kind as ours, run as xscreensaver's daemon runs
// them, so that the processor share of ours has something to stand beside.
#include "ProgramInChild.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace saverbench {

// Screensavers of the same kind to measure ours against: GL hacks of
// xscreensaver, which Debian installs into one folder.
struct Peer {
    const char* name;
    const char* package;
};
constexpr Peer PEERS[] = {{"atlantis", "xscreensaver-gl-extra"}, {"bubble3d", "xscreensaver-gl"}};
constexpr const char PEER_FOLDER[] = "/usr/libexec/xscreensaver/";
// How long a peer's end after it was asked to stop is waited for before it is killed.
constexpr int PEER_END_WAIT_MS = 2000;
constexpr int PEER_POLL_MS = 20;

// The processor seconds of a process so far, all its threads together; negative once it is gone.
inline double ProcessSeconds(pid_t pid)
{
    std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    // The fields after the name in parentheses: the third is the state, utime and stime the 12th and 13th.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i == 1 && field == "Z")
            return -1;
        if (i >= 12)
            ticks += std::atof(field.c_str());
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// Ends a child's whole process group: asked first, then killed.
inline void EndProcessGroup(pid_t child)
{
    kill(-child, SIGTERM);
    int status = 0;
    for (int waited = 0; waited < PEER_END_WAIT_MS; waited += PEER_POLL_MS) {
        if (waitpid(child, &status, WNOHANG) == child) {
            kill(-child, SIGKILL);
            return;
        }
        usleep(PEER_POLL_MS * 1000);
    }
    kill(-child, SIGKILL);
    waitpid(child, &status, 0);
}

// Runs one peer as xscreensaver's daemon does (on the root window of the
// display) for a warm-up and the given seconds, and prints its processor
// time as a share of one core; a peer that is missing or cannot run is named
// so, and counts as no failure of ours.
inline void MeasurePeer(const Peer& peer, float seconds)
{
    std::string program = std::string(PEER_FOLDER) + peer.name;
    if (access(program.c_str(), X_OK) != 0) {
        std::printf("peer %s: not installed (Debian package %s)\n", peer.name, peer.package);
        return;
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::printf("peer %s: not measured, no X display to run it on (DISPLAY is not set)\n", peer.name);
        return;
    }
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execl(program.c_str(), peer.name, "-root", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0) {
        std::printf("peer %s: not measured, it could not be started\n", peer.name);
        return;
    }
    setpgid(child, child);
    usleep(useconds_t(WARM_UP_SECONDS * 1e6f));
    double before = ProcessSeconds(child);
    Clock::time_point start = Clock::now();
    usleep(useconds_t(seconds * 1e6f));
    double after = ProcessSeconds(child);
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    EndProcessGroup(child);
    if (before < 0 || after < 0) {
        std::printf("peer %s: not measured, it ended by itself (is %s a display it can draw on?)\n", peer.name,
                    display);
        return;
    }
    std::printf("peer %s on the root window of %s: %.0f %% of one core (%.1f s of processor in %.1f s)\n", peer.name,
                display, 100.0 * (after - before) / wall, after - before, wall);
    std::fflush(stdout);
}

} // namespace saverbench
