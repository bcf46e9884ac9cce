#pragma once
#include "game/core/AssertionFailedException.h"
#include "game/core/AssertionThrowScope.h"
#include "game/core/DataFolder.h"
#include "support/TempDir.h"

#include <string>

// Runs the action inside an AssertionThrowScope and returns the head of the
// failure it reported ("Assertion failed: width >= 0"), or "" when nothing failed.
// The failure's log line goes to a temporary folder.
template <class Action>
std::string FailedCheck(Action action)
{
    TempDir dir;
    std::string saved = GetDataFolderPath();
    SetDataFolderPath(dir.Folder());
    std::string head;
    {
        AssertionThrowScope scope;
        try {
            action();
        } catch (const AssertionFailedException& e) {
            head = e.GetText().substr(0, e.GetText().find("\n\n"));
        }
    }
    SetDataFolderPath(saved);
    return head;
}

// Runs the action while an exception is propagating, when the reporter ignores
// failures: shows what the code does after a check that did not stop it.
template <class Action>
void RunWhileUnwinding(Action action)
{
    struct Runner {
        Action& action;
        ~Runner() { action(); }
    };
    try {
        Runner runner{action};
        throw 0;
    } catch (int) {
    }
}
