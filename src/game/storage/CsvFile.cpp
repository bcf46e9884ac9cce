/*
 * Turns a row of titled cells into two text lines and adds them to a record file. AppendRow
 * compares the row's header with the file's first line, and that decides whether the file is
 * continued, or moved aside and begun again. Cells are kept as strings with a text mark, and
 * quoting happens only when the values line is built. Each file step that fails is logged with its
 * system reason and ends the append.
 */
#include "game/storage/CsvFile.h"

#include "game/core/failure/Assert.h"
#include "game/core/failure/HtmlLog.h"
#include "platform/win32/files/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const char SEPARATOR = ';';
const char QUOTE = '"';
// Put in front of a text a spreadsheet would read as a formula: it then shows
// the text and computes nothing.
const char FORMULA_GUARD = '\'';
const int MAX_DECIMALS = 19;
const int MAX_ASIDE_NUMBER = 1000;

// unique_ptr calls this only for a non-null pointer, so a failed open is never passed to fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool StartsLikeFormula(const std::string& text)
{
    return !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@');
}

bool ShiftsColumns(const std::string& text) { return text.find_first_of(";\"\r\n") != std::string::npos; }

// Doubles each inner quote, so a"b becomes "a""b".
std::string Quoted(const std::string& text)
{
    std::string quoted(1, QUOTE);
    for (char c : text) {
        quoted += c;
        if (c == QUOTE)
            quoted += QUOTE;
    }
    return quoted + QUOTE;
}

// The formula test comes first because it also covers separators: =1;2 becomes "'=1;2" with guard
// and quotes, while a;b gets the quotes alone.
std::string TextCell(const std::string& text)
{
    if (StartsLikeFormula(text))
        return Quoted(FORMULA_GUARD + text);
    if (ShiftsColumns(text))
        return Quoted(text);
    return text;
}

bool Exists(const std::string& fileName)
{
    File probe(win32::OpenFile(fileName, "r"));
    return probe != nullptr;
}

// The reason is the failed step's errno, taken by the caller right after it:
// whatever runs between (a report, a look for a free name) may change errno.
void LogFailure(const std::string& what, const std::string& fileName, int error, const char* otherReason = "")
{
    std::string reason = error != 0 ? std::strerror(error) : otherReason;
    LogError("Level record not written: cannot " + what + " " + fileName + (reason.empty() ? "" : " (" + reason + ")"));
}

// The first line of the file without its line end, or false with the
// system's reason when it cannot be read.
bool ReadFirstLine(const std::string& fileName, std::string& line, int& error)
{
    // Successful calls need not reset errno, so it is cleared first lest an older error be
    // reported.
    errno = 0;
    File input(win32::OpenFile(fileName, "r"));
    error = errno;
    ASSERT_TEXT(input != nullptr, "input.is_open()");
    if (!input)
        return false;
    line.clear();
    errno = 0;
    // c is an int so that EOF stays distinct from every byte. EOF also ends the loop on a read
    // error, which ferror tells apart below; an empty file gives an empty line and true.
    for (int c; (c = std::fgetc(input.get())) != EOF && c != '\n';)
        line += char(c);
    error = errno;
    return std::ferror(input.get()) == 0;
}

bool WriteLine(std::FILE* file, const std::string& line)
{
    std::string text = line + "\n";
    // The flush brings out a write error here, while errno still belongs to it, rather than at a
    // later call.
    return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
}

} // namespace

void CsvFile::Row::AddCell(const std::string& title, const std::string& value, bool isText)
{
    _cells.push_back(Cell{title, value, isText});
}

void CsvFile::Row::Add(const std::string& title, const std::string& value) { AddCell(title, value, true); }

// Without this overload a string literal would convert to bool and be stored as "1".
void CsvFile::Row::Add(const std::string& title, const char* value) { AddCell(title, value, true); }

// Not marked as text, so -5 is written bare and not guarded as a formula.
void CsvFile::Row::Add(const std::string& title, int value) { AddCell(title, std::to_string(value), false); }

void CsvFile::Row::Add(const std::string& title, bool value) { AddCell(title, value ? "1" : "0", false); }

void CsvFile::Row::Add(const std::string& title, float value, int afterComma)
{
    ASSERT_TEXT(0 <= afterComma && afterComma <= MAX_DECIMALS, "0 <= afterComma && afterComma < 20");
    // Where the assert lets execution go on, a count out of range falls back to no decimals.
    if (afterComma < 0 || afterComma > MAX_DECIMALS)
        afterComma = 0;
    // The largest float has 39 digits before the point; with sign, point and 19 decimals it still
    // fits easily.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", afterComma, double(value));
    AddCell(title, buffer, false);
}

std::string CsvFile::Row::GetHeader() const
{
    std::string header;
    for (const Cell& cell : _cells)
        header += cell.title + SEPARATOR;
    return header;
}

std::string CsvFile::Row::GetValues() const
{
    std::string values;
    for (const Cell& cell : _cells)
        values += (cell.isText ? TextCell(cell.value) : cell.value) + SEPARATOR;
    return values;
}

std::string CsvFile::FreeAsideName(const std::string& fileName)
{
    std::string::size_type folderEnd = fileName.find_last_of("/\\");
    std::string::size_type dot = fileName.rfind('.');
    // A dot in a folder name starts no extension: data.v1/log becomes data.v1/log.1.
    if (dot == std::string::npos || (folderEnd != std::string::npos && dot < folderEnd))
        dot = fileName.size();
    std::string stem = fileName.substr(0, dot);
    std::string extension = fileName.substr(dot);
    for (int n = 1; n < MAX_ASIDE_NUMBER; ++n) {
        std::string candidate = stem + "." + std::to_string(n) + extension;
        if (win32::GetFileAttributes(candidate) == win32::INVALID_FILE_ATTRIBUTES)
            return candidate;
    }
    // An empty name tells the caller that all numbers from 1 to 999 are taken.
    return "";
}

bool CsvFile::AppendRow(const std::string& fileName, const Row& row)
{
    const std::string header = row.GetHeader();
    bool append = false;
    if (Exists(fileName)) {
        std::string firstLine;
        int error = 0;
        if (!ReadFirstLine(fileName, firstLine, error)) {
            LogFailure("read", fileName, error);
            return false;
        }
        // The whole line must match, so a renamed, added or reordered column counts as a new
        // layout.
        append = firstLine == header;
        if (!append) {
            // The records of the older layout stay beside the new file.
            std::string aside = FreeAsideName(fileName);
            if (aside.empty()) {
                LogFailure("move aside", fileName, 0, "no free name");
                return false;
            }
            // Must come before the open below, whose "w" mode would empty the old file.
            if (!win32::MoveFile(fileName, aside)) {
                LogFailure("move aside", fileName, errno);
                return false;
            }
        }
    }
    errno = 0;
    File output(win32::OpenFile(fileName, append ? "a" : "w"));
    if (!output) {
        LogFailure("open", fileName, errno);
        return false;
    }
    errno = 0;
    if (!append && !WriteLine(output.get(), header)) {
        LogFailure("write", fileName, errno);
        return false;
    }
    errno = 0;
    if (!WriteLine(output.get(), row.GetValues())) {
        LogFailure("write", fileName, errno);
        return false;
    }
    errno = 0;
    // release() gives up ownership so the file is not closed twice. Closing by hand lets a failure
    // be reported, which the deleter would ignore.
    if (std::fclose(output.release()) != 0) {
        LogFailure("close", fileName, errno);
        return false;
    }
    return true;
}
