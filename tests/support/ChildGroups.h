#pragma once
#include "support/ThreadStacks.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <string>
#include <unistd.h>
#include <vector>

// The processes a test starts, each the head of a process group of its own,
// ended with everything they started in turn when the guard goes: whatever
// the test's outcome, a failed assertion included, no program, box, server
// or daemon outlives it to hold the test runner's output open.
class ChildGroups {
public:
    ChildGroups() = default;
    ~ChildGroups() { EndAll(); }
    ChildGroups(const ChildGroups&) = delete;
    ChildGroups& operator=(const ChildGroups&) = delete;

    // In the child, right after fork: a group of its own (only calls that are
    // safe after a fork).
    static void LeadOwnGroupInChild() { setpgid(0, 0); }

    // In the parent, right after fork: the group is made on both sides, so
    // that it exists whichever of the two runs first.
    void Adopt(pid_t child)
    {
        if (child <= 0)
            return;
        setpgid(child, child);
        _groups.push_back(child);
    }

    // Ends the group whose head is child (killed, then reaped if not yet).
    // A group's number is never given to a new process while the group
    // lasts, so the signal reaches only what the test started.
    static void EndGroup(pid_t child)
    {
        kill(-child, SIGKILL);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }

    // Ends a group that ran past the time it was given, with the stacks of
    // every thread of each of its processes read first and given back: where
    // a hang waited, for the test's failure.
    static std::string EndHungGroup(pid_t child)
    {
        std::string stacks = ThreadStacks::OfGroup(child);
        EndGroup(child);
        return stacks;
    }

    // True while any process of the group is left.
    static bool GroupAlive(pid_t child) { return kill(-child, 0) == 0 || errno != ESRCH; }

    void EndAll()
    {
        for (pid_t child : _groups)
            EndGroup(child);
        _groups.clear();
    }

private:
    std::vector<pid_t> _groups;
};
