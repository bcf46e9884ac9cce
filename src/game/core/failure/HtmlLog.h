#pragma once
#include <ctime>
#include <ostream>
#include <string>

// The program's one log, log.htm in the data folder, in UTF-8. Every entry
// opens the file, appends and closes it again, so the log is complete on disk
// even when the program then ends abruptly. An entry that cannot be written
// goes to standard error, after a line that says why the log could not be.
class HtmlLog {
public:
    void WriteInfo(const std::string& text, const std::string& color);
    // An entry the log cannot take goes to standard error, unless the caller
    // says it there itself.
    void WriteTitledError(const std::string& title, const std::string& text, bool sayUnloggedOnStandardError = true);
    void WriteError(const std::string& text);
    void WriteLine(const std::string& text);

    static std::string Escape(const std::string& text);
    // The text in UTF-8: well-formed UTF-8 stays, any other byte above 127 is
    // taken as a character of code page 1251, the page of texts made for the
    // game on Windows, so that a text mixing both reads right.
    static std::string ToUtf8(const std::string& text);
    static void WriteTimeStamp(std::ostream& out, const std::tm& localTime);
    static std::string FilePath();

private:
    static void WriteTimeStamp(std::ostream& out);
};

HtmlLog& GetLog();

void LogLine(const std::string& text);
void LogError(const std::string& text);
// For a failure report, which says on standard error itself what a person
// needs to read: a log that cannot be written does not make it said twice.
void LogErrorToFileOnly(const std::string& text);

// Start of a run: empties the log when asked, then appends the two header lines.
void OpenLog(bool recreateLog);
// Appends the text and a line feed as it stands: no time stamp, no escaping.
void LogRawLine(const std::string& text);
