#pragma once
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

// The processes of this machine as /proc shows them, for tests that check
// what a program started and what it left behind.
namespace ProcessTree {

// The fields of the process's stat line after its name, from its state on;
// "" when it is gone.
inline std::string StatAfterName(pid_t process)
{
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The name in parentheses may hold spaces and parentheses itself.
    std::size_t nameEnd = line.rfind(')');
    return nameEnd == std::string::npos ? std::string() : line.substr(nameEnd + 1);
}

// The parent and the process group of the process, from its stat line;
// false when it is gone.
inline bool ReadStat(pid_t process, pid_t& parent, pid_t& group)
{
    char state = 0;
    int parentId = 0;
    int groupId = 0;
    if (std::sscanf(StatAfterName(process).c_str(), " %c %d %d", &state, &parentId, &groupId) != 3)
        return false;
    parent = pid_t(parentId);
    group = pid_t(groupId);
    return true;
}

// The parent of the process; 0 when it is gone.
inline pid_t ParentOf(pid_t process)
{
    pid_t parent = 0, group = 0;
    return ReadStat(process, parent, group) ? parent : 0;
}

// The process group of the process; 0 when it is gone.
inline pid_t GroupOf(pid_t process)
{
    pid_t parent = 0, group = 0;
    return ReadStat(process, parent, group) ? group : 0;
}

// Whether the process runs a program of its own: false for a copy that has
// not called exec (the kernel's "forked but did not exec" flag), such as the
// leak checker's tracer, which shares its program's memory and so shows the
// same command line, and false when the process is gone.
inline bool HasExecuted(pid_t process)
{
    constexpr unsigned long FORKED_WITHOUT_EXEC = 0x40;
    char state = 0;
    int parent = 0, group = 0, session = 0, terminal = 0, terminalGroup = 0;
    unsigned long flags = 0;
    if (std::sscanf(StatAfterName(process).c_str(), " %c %d %d %d %d %d %lu", &state, &parent, &group, &session,
                    &terminal, &terminalGroup, &flags) != 7)
        return false;
    return (flags & FORKED_WITHOUT_EXEC) == 0;
}

// Whether the process has ended: gone, or dead and waiting for a parent that
// is not the test to reap it.
inline bool HasEnded(pid_t process)
{
    char state = 0;
    if (std::sscanf(StatAfterName(process).c_str(), " %c", &state) != 1)
        return true;
    return state == 'Z' || state == 'X';
}

// The processes of this machine for which the condition holds, zombies included.
template <typename Condition>
std::vector<pid_t> ProcessesWhere(Condition condition)
{
    std::vector<pid_t> found;
    std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
    if (!proc)
        return found;
    while (dirent* entry = readdir(proc.get())) {
        pid_t pid = pid_t(std::atoi(entry->d_name));
        if (pid > 0 && condition(pid))
            found.push_back(pid);
    }
    return found;
}

// The processes of the group, zombies included.
inline std::vector<pid_t> MembersOf(pid_t group)
{
    return ProcessesWhere([group](pid_t pid) { return GroupOf(pid) == group; });
}

// The processes whose parent is the given one, zombies included.
inline std::vector<pid_t> ChildrenOf(pid_t parent)
{
    return ProcessesWhere([parent](pid_t pid) { return ParentOf(pid) == parent; });
}

// The processes of a group that are still running, its head first when it
// runs (zombies are gone for good, whoever is left to reap them).
inline std::vector<pid_t> RunningInGroup(pid_t group)
{
    std::vector<pid_t> running;
    std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
    if (!proc)
        return running;
    while (dirent* entry = readdir(proc.get())) {
        pid_t pid = pid_t(std::atoi(entry->d_name));
        if (pid <= 0)
            continue;
        char state = 0;
        int parent = 0, processGroup = 0;
        if (std::sscanf(StatAfterName(pid).c_str(), " %c %d %d", &state, &parent, &processGroup) != 3)
            continue;
        if (processGroup == group && state != 'Z') {
            if (pid == group)
                running.insert(running.begin(), pid);
            else
                running.push_back(pid);
        }
    }
    return running;
}

// The process's arguments, its program first; empty when it is gone.
inline std::vector<std::string> CommandLine(pid_t process)
{
    std::ifstream file("/proc/" + std::to_string(process) + "/cmdline", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\0', start);
        if (end == std::string::npos)
            end = text.size();
        arguments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

} // namespace ProcessTree
