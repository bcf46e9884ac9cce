#pragma once
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// A private X server for tests that need a display: Xvfb started on a free
// display number, ended with the object. Available() is false when Xvfb is
// not installed, and tests skip then.
class XvfbServer {
public:
    static constexpr const char* PROGRAM = "/usr/bin/Xvfb";

    XvfbServer()
    {
        if (access(PROGRAM, X_OK) != 0)
            return;
        // Tests run side by side: each starts at a number of its own and
        // moves on when a number is taken.
        int first = FIRST_DISPLAY + int(getpid() % DISPLAY_SPREAD);
        for (int number = first; number < first + ATTEMPTS && _display.empty(); ++number)
            TryDisplay(number);
    }
    ~XvfbServer() { Stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool Available() const { return !_display.empty(); }
    // ":<number>", for DISPLAY.
    const std::string& Display() const { return _display; }

private:
    static constexpr int FIRST_DISPLAY = 40;
    static constexpr int DISPLAY_SPREAD = 400;
    static constexpr int ATTEMPTS = 20;
    static constexpr int WAIT_STEPS = 500;

    static bool Exists(const std::string& path)
    {
        struct stat info;
        return stat(path.c_str(), &info) == 0;
    }

    void TryDisplay(int number)
    {
        std::string name = ":" + std::to_string(number);
        if (Exists("/tmp/.X" + std::to_string(number) + "-lock"))
            return;
        _pid = fork();
        if (_pid == 0) {
            execl(PROGRAM, PROGRAM, name.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-ac",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        if (_pid < 0)
            return;
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        for (int step = 0; step < WAIT_STEPS; ++step) {
            if (waitpid(_pid, nullptr, WNOHANG) == _pid) {
                _pid = -1; // the number was taken after all
                return;
            }
            // The socket may be another test's server on the same number,
            // whose lock names that server: ours must hold the lock.
            if (Exists(socket) && LockHolder(number) == _pid) {
                _display = name;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Stop();
    }

    // The process named in a display's lock file, or -1.
    static pid_t LockHolder(int number)
    {
        std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
        long pid = -1;
        if (!(lock >> pid))
            return -1;
        return pid_t(pid);
    }

    void Stop()
    {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
        _pid = -1;
    }

    pid_t _pid = -1;
    std::string _display;
};
