#pragma once
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A private X server for tests that need a display, ended with the object.
// The server picks a display number that is free when it starts listening
// and tells it back (-displayfd): two test programs, or an X server of the
// machine's own, never meet on one number. Available() is false when Xvfb is
// not installed or does not start, and tests skip then.
class XvfbServer {
public:
    static constexpr const char* PROGRAM = "/usr/bin/Xvfb";

    // What the server does when its last client leaves. An X server resets
    // then, and a client that connects meanwhile fails: tests whose
    // connections come and go keep theirs going on instead. One started for
    // its one client may end then, which shows at once a program that lets
    // go of its display and connects again.
    enum class LastClient { SERVER_GOES_ON, SERVER_ENDS };

    explicit XvfbServer(int width = DEFAULT_WIDTH, int height = DEFAULT_HEIGHT,
                        LastClient lastClient = LastClient::SERVER_GOES_ON)
    {
        if (access(PROGRAM, X_OK) == 0)
            Start({Screen(width, height)}, lastClient);
    }
    // A display of two X screens (":<number>.0" and ":<number>.1"), as a
    // desktop that drives two monitors apart.
    XvfbServer(int width, int height, int secondWidth, int secondHeight)
    {
        if (access(PROGRAM, X_OK) == 0)
            Start({Screen(width, height), Screen(secondWidth, secondHeight)}, LastClient::SERVER_GOES_ON);
    }
    ~XvfbServer() { Stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool Available() const { return !_display.empty(); }
    // ":<number>", for DISPLAY.
    const std::string& Display() const { return _display; }
    // Whether the server process is still there.
    bool IsRunning()
    {
        if (_pid > 0 && waitpid(_pid, nullptr, WNOHANG) == _pid)
            _pid = -1;
        return _pid > 0;
    }

    // Holds the server where it is, as a busy machine may keep it from
    // answering for a while: its clients wait in their next call that needs
    // an answer, and their requests pile up. Until Resume(), or the end.
    void Pause()
    {
        if (_pid > 0)
            kill(-_pid, SIGSTOP);
    }
    void Resume()
    {
        if (_pid > 0)
            kill(-_pid, SIGCONT);
    }

private:
    static constexpr int DEFAULT_WIDTH = 1024;
    static constexpr int DEFAULT_HEIGHT = 768;
    // A loaded machine can take a while to start a server.
    static constexpr std::chrono::seconds START_LIMIT{30};

    static std::string Screen(int width, int height)
    {
        return std::to_string(width) + "x" + std::to_string(height) + "x24";
    }

    void Start(const std::vector<std::string>& screens, LastClient lastClient)
    {
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0)
            return;
        // A copy without close-on-exec is the one the server writes to; made
        // with everything else before the fork, after which the child may
        // only call what is safe there.
        int numberOut = fcntl(pipeEnds[1], F_DUPFD, 0);
        std::string fd = std::to_string(numberOut);
        std::vector<std::string> numbers;
        for (std::size_t i = 0; i < screens.size(); ++i)
            numbers.push_back(std::to_string(i));
        std::vector<const char*> argv = {PROGRAM, "-displayfd", fd.c_str()};
        for (std::size_t i = 0; i < screens.size(); ++i)
            argv.insert(argv.end(), {"-screen", numbers[i].c_str(), screens[i].c_str()});
        argv.insert(argv.end(), {"-nolisten", "tcp", "-ac"});
        argv.push_back(lastClient == LastClient::SERVER_ENDS ? "-terminate" : "-noreset");
        argv.push_back(nullptr);
        _pid = fork();
        if (_pid == 0) {
            // A group of its own, ended whole with the object.
            setpgid(0, 0);
            execv(PROGRAM, const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        if (_pid > 0)
            setpgid(_pid, _pid);
        if (numberOut >= 0)
            close(numberOut);
        close(pipeEnds[1]);
        if (_pid > 0) {
            std::string number = ReadNumber(pipeEnds[0]);
            if (!number.empty())
                _display = ":" + number;
            else
                Stop();
        }
        close(pipeEnds[0]);
    }

    // The display number the server writes once it accepts clients; empty
    // when it ends first or takes too long.
    static std::string ReadNumber(int fd)
    {
        std::string text;
        auto deadline = std::chrono::steady_clock::now() + START_LIMIT;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd ready{fd, POLLIN, 0};
            int left =
                int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                        .count());
            int polled = poll(&ready, 1, left > 0 ? left : 0);
            if (polled < 0 && errno == EINTR)
                continue;
            if (polled <= 0)
                return "";
            char c = 0;
            ssize_t got = read(fd, &c, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return "";
            if (c == '\n')
                return text;
            if (c < '0' || c > '9')
                return "";
            text += c;
        }
        return "";
    }

    void Stop()
    {
        if (_pid > 0) {
            // A paused server takes no signal but this before it goes on.
            kill(-_pid, SIGCONT);
            kill(-_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
        _pid = -1;
    }

    pid_t _pid = -1;
    std::string _display;
};
