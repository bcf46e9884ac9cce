#pragma once
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// A private X server for tests that need a display: Xvfb started on the first
// free display number, ended with the object. Available() is false when Xvfb
// is not installed, and tests skip then.
class XvfbServer {
public:
    static constexpr const char* PROGRAM = "/usr/bin/Xvfb";

    XvfbServer()
    {
        if (access(PROGRAM, X_OK) != 0)
            return;
        int fds[2];
        if (pipe(fds) != 0)
            return;
        _pid = fork();
        if (_pid == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execl(PROGRAM, PROGRAM, "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                  "-ac", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes its display number once it accepts clients.
        char buffer[32] = {};
        ssize_t got = -1;
        while (_pid > 0 && (got = read(fds[0], buffer, sizeof buffer - 1)) < 0 && errno == EINTR) {
        }
        if (got <= 0)
            std::perror("Xvfb display number");
        close(fds[0]);
        if (got > 0)
            _display = ":" + std::string(buffer, std::size_t(got - (buffer[got - 1] == '\n' ? 1 : 0)));
    }
    ~XvfbServer()
    {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool Available() const { return !_display.empty(); }
    // ":<number>", for DISPLAY.
    const std::string& Display() const { return _display; }

private:
    pid_t _pid = -1;
    std::string _display;
};
