#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace launcher {

// The program's own report of a failure, picked out of its standard error as
// it comes: the title alone on a line ("Error", "Assertion failed"), the title
// with the reason ("Error: ..."), maybe over several lines, the place
// ("<file>, line <n>") and what was being read ("while reading ..."). What
// follows a report (a crash's backtrace, dozens of lines) may push it out of
// the end of standard error that the launcher keeps, and the reason would be
// lost from its log.
class FailureReportLines {
public:
    // The next bytes of standard error, in pieces as they come.
    void Take(const char* bytes, std::size_t size);
    // The lines of the last report met, without line ends, blank lines left
    // out and control characters made spaces, as the log takes them; empty
    // when there was none.
    const std::vector<std::string>& Lines() const { return _report; }

private:
    enum class Part { OUTSIDE, REASON, PLACE };

    void TakeLine(std::string line);

    std::string _partial;
    std::string _previous;
    Part _part = Part::OUTSIDE;
    std::vector<std::string> _report;
};

// A line of a child's standard error as the launcher's log takes it: control
// characters made spaces (a carriage return, a terminal's colours), the space
// at its end cut; "" for a blank line.
std::string LogLine(std::string line);

} // namespace launcher
