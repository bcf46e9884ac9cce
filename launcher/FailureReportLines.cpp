/*
 * Cuts a byte stream into lines and keeps the last failure report found among them. Take gathers
 * bytes in _partial, which outlives the call, so a line may arrive in several pieces. TakeLine
 * cleans each line with LogLine and moves _part between OUTSIDE, REASON and PLACE, which decides
 * whether the line joins _report.
 */
#include "launcher/FailureReportLines.h"

#include <cctype>
#include <utility>

namespace launcher {

namespace {

constexpr const char* TITLES[] = {"Error", "Assertion failed"};
constexpr char PLACE_WORDS[] = ", line ";
constexpr char READING_WORDS[] = "while reading ";
// A report is a few lines: past these, what follows is no longer its reason.
constexpr std::size_t MOST_REPORT_LINES = 16;
// A line that never ends is taken in pieces of this size.
constexpr std::size_t LONGEST_LINE = 1024;

bool StartsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

bool IsTitle(const std::string& line)
{
    for (const char* title : TITLES)
        if (line == title)
            return true;
    return false;
}

bool OpensReport(const std::string& line)
{
    for (const char* title : TITLES)
        if (StartsWith(line, std::string(title) + ": "))
            return true;
    return false;
}

// "<file>, line <n>": the file alone, no folders, no spaces.
bool IsPlace(const std::string& line)
{
    std::size_t at = line.find(PLACE_WORDS);
    if (at == 0 || at == std::string::npos || line.find_first_of(" /") < at)
        return false;
    // sizeof counts the closing zero, hence the -1: 5 + 7 puts the digits at 12.
    std::size_t digits = at + sizeof PLACE_WORDS - 1;
    if (digits == line.size())
        return false;
    for (std::size_t i = digits; i < line.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(line[i])))
            return false;
    return true;
}

} // namespace

std::string LogLine(std::string line)
{
    // Without the cast, UTF-8 bytes would be negative where char is signed, and become spaces.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < ' ' && c != '\t')
            c = ' ';
    std::size_t last = line.find_last_not_of(" \t");
    return last == std::string::npos ? "" : line.substr(0, last + 1);
}

void FailureReportLines::Take(const char* bytes, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] == '\n') {
            TakeLine(std::move(_partial));
            // A moved-from string has no promised content, so it is emptied before reuse.
            _partial.clear();
            continue;
        }
        _partial += bytes[i];
        if (_partial.size() >= LONGEST_LINE) {
            TakeLine(std::move(_partial));
            _partial.clear();
        }
    }
}

void FailureReportLines::TakeLine(std::string line)
{
    line = LogLine(std::move(line));
    if (line.empty())
        return;
    if (OpensReport(line)) {
        // A later report replaces an earlier one.
        _report.clear();
        if (IsTitle(_previous))
            _report.push_back(_previous);
        _report.push_back(line);
        _part = Part::REASON;
    } else if (_part == Part::REASON && _report.size() < MOST_REPORT_LINES) {
        _report.push_back(line);
        if (IsPlace(line))
            _part = Part::PLACE;
    } else if (_part == Part::PLACE && StartsWith(line, READING_WORDS) && _report.size() < MOST_REPORT_LINES) {
        _report.push_back(line);
    } else {
        // The report gathered so far stays; only a new opening line leads back in.
        _part = Part::OUTSIDE;
    }
    // Blank lines returned earlier, so a title still counts across them.
    _previous = line;
}

} // namespace launcher
