#pragma once
#include "game/core/failure/AssertionFailedException.h"
#include "game/core/failure/AssertionThrowScope.h"
#include "game/core/files/DataFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// What a failure text says about the refusal, without the code of the check:
// "Assertion failed in Color.cpp" for a failed check (the source file that
// made it), the head "Error: <message>" for a reported error, whose message is
// the program's own text, and "" for no failure. Tests compare this rather
// than the checked expression, so that rewording a check breaks none of them,
// while a check that no longer fires, or a refusal from elsewhere, still does.
inline std::string RefusalIn(const std::string& text)
{
    static const std::string CHECK_TITLE = "Assertion failed";
    static const std::string LINE_MARK = ", line ";
    std::string::size_type headEnd = text.find("\n\n");
    std::string head = text.substr(0, headEnd);
    if (head.rfind(CHECK_TITLE + ": ", 0) != 0 || headEnd == std::string::npos)
        return head;
    std::string::size_type sourceStart = headEnd + 2;
    std::string source = text.substr(sourceStart, text.find(LINE_MARK, sourceStart) - sourceStart);
    return CHECK_TITLE + " in " + source.substr(source.find_last_of("/\\") + 1);
}

// The refusals (RefusalIn) of every failed check written out in the text, in
// order: the failures a log holds, or the one a script's message passes on
// after its own words.
inline std::vector<std::string> RefusalsWithin(const std::string& text)
{
    static const std::string CHECK_HEAD = "Assertion failed: ";
    std::vector<std::string> refusals;
    for (auto at = text.find(CHECK_HEAD); at != std::string::npos; at = text.find(CHECK_HEAD, at + 1))
        refusals.push_back(RefusalIn(text.substr(at)));
    return refusals;
}

// The refusal (RefusalIn) of the failure the action reported.
template <class Action>
std::string Refusal(Action&& action)
{
    return RefusalIn(FailureText(action));
}

// Passes when the action failed a check made in the named source file and the
// failure text names every one of the parts (the file read, the element, the
// value), whatever the code of the check reads.
template <class Action>
::testing::AssertionResult Refuses(Action&& action, const std::string& source,
                                   const std::vector<std::string>& parts = {})
{
    std::string text = FailureText(action);
    if (RefusalIn(text) != "Assertion failed in " + source)
        return ::testing::AssertionFailure() << "no check of " << source << " failed: \"" << text << "\"";
    for (const std::string& part : parts)
        if (text.find(part) == std::string::npos)
            return ::testing::AssertionFailure() << "the failure does not name \"" << part << "\": " << text;
    return ::testing::AssertionSuccess() << text;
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
