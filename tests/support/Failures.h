#pragma once
#include "game/core/AssertionFailedException.h"
#include "game/core/AssertionThrowScope.h"
#include "game/core/DataFolder.h"
#include "support/TempDir.h"

#include <string>

// Sends log.htm to a temporary folder for as long as it lives, so that tests
// which make checks fail leave nothing behind. Death tests that hold one also
// have their child write there.
class TemporaryLog {
public:
    TemporaryLog() : _previous(GetDataFolderPath()) { SetDataFolderPath(_dir.Folder()); }
    ~TemporaryLog() { SetDataFolderPath(_previous); }
    TemporaryLog(const TemporaryLog&) = delete;
    TemporaryLog& operator=(const TemporaryLog&) = delete;

    std::string Text() const { return TempDir::Read(_dir.File("log.htm")); }

private:
    TempDir _dir;
    std::string _previous;
};

// How many times what stands in the text (log lines written, say).
inline int CountOf(const std::string& text, const std::string& what)
{
    int count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Runs the action inside an AssertionThrowScope and returns the whole text of
// the failure it reported ("title: text\n\nsource, line n"), or "" when nothing failed.
template <class Action>
std::string FailureText(Action&& action)
{
    TemporaryLog log;
    AssertionThrowScope scope;
    try {
        action();
    } catch (const AssertionFailedException& e) {
        return e.GetText();
    }
    return "";
}

// The head of the failure the action reported ("Assertion failed: width >= 0"),
// or "" when nothing failed.
template <class Action>
std::string FailedCheck(Action&& action)
{
    std::string text = FailureText(action);
    return text.substr(0, text.find("\n\n"));
}

// Runs the action inside an AssertionThrowScope and returns the text of the
// failure it reported ("" when nothing failed): for a failed check that is the
// expression, for an error the message.
template <class Action>
std::string FailureOf(Action&& action)
{
    std::string head = FailedCheck(action);
    std::string::size_type start = head.find(": ");
    return start == std::string::npos ? head : head.substr(start + 2);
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
