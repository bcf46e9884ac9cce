#pragma once
#include "support/ProcessTree.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The stacks of every thread of a process that a test gives up waiting for,
// read by the debugger in batch mode before the process is killed: a hang
// seen once in many runs then comes with where each thread waited, in the
// test's own output.
namespace ThreadStacks {

namespace detail {

const char* const DEBUGGER = "/usr/bin/gdb";
// Reading a sanitized program's line tables takes the debugger a few
// seconds on a busy machine; one that takes longer is given up, so that a
// test still fails in its own time.
constexpr auto DEBUGGER_LIMIT = std::chrono::seconds(60);
constexpr auto DEBUGGER_POLL = std::chrono::milliseconds(20);
constexpr std::size_t LINE_LIMIT = 400;

// Only the threads' headings and their frames: the debugger's notes on
// libraries without symbols and on the threads it found say nothing of the
// hang.
inline std::string FramesOnly(const std::string& output)
{
    std::string kept;
    std::size_t lines = 0, start = 0;
    while (start < output.size() && lines < LINE_LIMIT) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        if (line.rfind("Thread ", 0) == 0 || line.rfind("#", 0) == 0) {
            kept += line + "\n";
            ++lines;
        }
        start = end + 1;
    }
    // Nothing that looks like a stack: what the debugger said instead
    // (no permission to attach, say) tells why.
    return kept.empty() ? output : kept;
}

inline std::string ReadAll(int file)
{
    std::string text;
    char buffer[4096];
    lseek(file, 0, SEEK_SET);
    ssize_t got;
    while ((got = read(file, buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(got));
    return text;
}

} // namespace detail

// Every thread's backtrace of one process, or why there is none.
inline std::string OfProcess(pid_t process)
{
    if (access(detail::DEBUGGER, X_OK) != 0)
        return std::string("(no ") + detail::DEBUGGER + " to read the stacks with: scripts/setup installs it)\n";
    std::FILE* output = std::tmpfile();
    if (output == nullptr)
        return "(no file for the debugger's output)\n";
    std::string pid = std::to_string(process);
    std::vector<std::string> argv = {detail::DEBUGGER,
                                     "-nx",
                                     "-q",
                                     "-batch",
                                     "-iex",
                                     "set debuginfod enabled off",
                                     "-ex",
                                     "set pagination off",
                                     "-ex",
                                     "thread apply all bt",
                                     "-p",
                                     pid};
    std::vector<char*> args;
    for (std::string& argument : argv)
        args.push_back(argument.data());
    args.push_back(nullptr);
    int file = fileno(output);
    pid_t debugger = fork();
    if (debugger == 0) {
        // A group of its own, so that a debugger that hangs too is ended
        // with whatever it started.
        setpgid(0, 0);
        int nothing = open("/dev/null", O_RDONLY);
        if (nothing < 0 || dup2(nothing, STDIN_FILENO) < 0 || dup2(file, STDOUT_FILENO) < 0 ||
            dup2(file, STDERR_FILENO) < 0)
            _exit(127);
        execv(args[0], args.data());
        _exit(127);
    }
    if (debugger < 0) {
        std::fclose(output);
        return "(the debugger could not be started)\n";
    }
    setpgid(debugger, debugger);
    auto deadline = std::chrono::steady_clock::now() + detail::DEBUGGER_LIMIT;
    int status = 0;
    pid_t waited = 0;
    while ((waited = waitpid(debugger, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(detail::DEBUGGER_POLL);
    bool late = waited == 0;
    if (late) {
        kill(-debugger, SIGKILL);
        waitpid(debugger, &status, 0);
    }
    std::string text = detail::FramesOnly(detail::ReadAll(file));
    std::fclose(output);
    if (late)
        text += "(the debugger did not finish in time)\n";
    return text;
}

// The stacks of each process of a group still running, head first.
inline std::string OfGroup(pid_t group)
{
    std::string text;
    for (pid_t process : ProcessTree::RunningInGroup(group)) {
        std::vector<std::string> command = ProcessTree::CommandLine(process);
        text += "process " + std::to_string(process) + (command.empty() ? "" : " (" + command.front() + ")") +
                ", every thread's stack:\n" + OfProcess(process);
    }
    return text.empty() ? "(no process of the group was left to read)\n" : text;
}

} // namespace ThreadStacks
