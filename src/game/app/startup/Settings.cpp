#include "game/app/startup/Settings.h"

#include "game/app/text/ReadNvp.h"
#include "game/core/failure/Assert.h"
#include "game/core/failure/FailureContext.h"
#include "game/core/text/Bool.h"
#include "game/core/text/utils.hpp"
#include "game/core/files/Files.h"
#include "platform/win32/files/FileSystem.h"

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// A broken line is shown this far in a failure.
constexpr std::size_t SHOWN_LINE_LENGTH = 60;
constexpr char FILE_NAME[] = "settings.ini";
constexpr char EXPECTED_FORM[] = ", a line 'name = value' was expected";

// The line as the person who edited the file can find it: cut when long, and
// bytes that are no text (a file saved in another code page, a binary file in
// its place) shown as escapes rather than as letters of some alphabet.
std::string Shown(const std::string& line)
{
    std::string shown = utils::Utf8_Shown(line.substr(0, SHOWN_LINE_LENGTH));
    if (line.size() > SHOWN_LINE_LENGTH)
        shown += "...";
    return "\"" + shown + "\"";
}

std::string Place(int number) { return std::string(FILE_NAME) + ", line " + std::to_string(number) + ": "; }

bool IsNameCharacter(char c)
{
    return ('A' <= c && c <= 'Z') || ('a' <= c && c <= 'z') || ('0' <= c && c <= '9') || c == '_';
}

// In words, what keeps a line that utils::ReadNvp refused from being one.
std::string FormProblem(const std::string& line)
{
    if (line.find_first_not_of(" \t") == std::string::npos)
        return "empty";
    std::size_t equals = line.find('=');
    std::size_t name = 0;
    while (name < line.size() && name < equals && !IsNameCharacter(line[name]))
        ++name;
    if (name == line.size() || name == equals)
        return "no name";
    if (equals == std::string::npos)
        return "no '=' after the name";
    return "no value after the '='";
}

// Reads the next line and checks that it holds the expected name.
std::string ReadValue(std::FILE* f, const std::string& expected, int& lineNumber, std::string& str)
{
    ++lineNumber;
    {
        // The line reader's own checks (a carriage return that no line feed
        // follows) know nothing of the file: the report is to say which line.
        FailureContext context(std::string(FILE_NAME) + ", line " + std::to_string(lineNumber));
        str = String::ReadLine(f);
    }
    std::string name;
    std::string value;
    if (!utils::ReadNvp(str, name, value)) {
        // A file that ends early reads as empty lines; past the first line,
        // that it ended is what the person needs to know.
        std::string problem = str.empty() && std::feof(f) && lineNumber > 1 ? "the file ends" : FormProblem(str);
        REPORT_ERROR(Place(lineNumber) + problem + EXPECTED_FORM + (str.empty() ? "" : ": " + Shown(str)));
        return "";
    }
    if (name != expected)
        REPORT_ERROR(Place(lineNumber) + "the name '" + expected + "' was expected: " + Shown(str));
    return value;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Every relative path of the program is resolved from the folder the first
// line names. One that cannot be entered (missing, a file, no permission) is
// said as every other bad line is: where it stands, the folder as written and
// as it resolves from the start folder, and the system's reason.
void EnterDataFolder(const std::string& path, int lineNumber)
{
    // The start folder, read before the attempt: it is what a relative path
    // starts from.
    std::string from = win32::GetCurrentDirectory();
    errno = 0;
    if (win32::SetCurrentDirectory(path))
        return;
    int reason = errno;
    REPORT_ERROR(Place(lineNumber) + "the folder " + Shown(path) + " cannot be entered" +
                 (from.empty() ? "" : " from " + from) + ": " + std::strerror(reason != 0 ? reason : ENOENT));
}

} // namespace

Settings Settings::Read(std::FILE* f)
{
    Settings settings;
    int line = 0;
    std::string text;
    settings.path = ReadValue(f, "path", line, text);
    EnterDataFolder(settings.path, line);
    settings.useAppData =
        ReadBoolValue(ReadValue(f, "useAppData", line, text), "The value of useAppData in settings.ini");
    settings.recreateLog =
        ReadBoolValue(ReadValue(f, "recreateLog", line, text), "The value of recreateLog in settings.ini");
    settings.dev = ReadBoolValue(ReadValue(f, "dev", line, text), "The value of dev in settings.ini");
    settings.useCompressedData =
        ReadBoolValue(ReadValue(f, "useCompressedData", line, text), "The value of useCompressedData in settings.ini");
    settings.locale = ReadValue(f, "locale", line, text);
    settings.codepage = ReadDecimalValue(ReadValue(f, "codepage", line, text), "The codepage in settings.ini");
    return settings;
}

int ReadDecimalValue(const std::string& text, const std::string& what)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    long long value = 0;
    std::size_t digits = 0;
    for (; i < text.size() && '0' <= text[i] && text[i] <= '9'; ++i, ++digits) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (negative)
        value = -value;
    if (digits == 0 || i != text.size() || value > INT_MAX || value < INT_MIN) {
        REPORT_ERROR(what + " is not a decimal integer: \"" + utils::Utf8_Shown(text) + "\"");
        return 0;
    }
    return static_cast<int>(value);
}

bool ReadBoolValue(const std::string& text, const std::string& what)
{
    bool value = false;
    if (!Bool::Scan(text, value))
        REPORT_ERROR(what + " is not true or false: \"" + utils::Utf8_Shown(text) + "\"");
    return value;
}
