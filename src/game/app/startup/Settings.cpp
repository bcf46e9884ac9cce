#include "game/app/startup/Settings.h"

#include "game/app/text/ReadNvp.h"
#include "game/core/failure/Assert.h"
#include "game/core/failure/FailureContext.h"
#include "game/core/text/Bool.h"
#include "game/core/files/Files.h"
#include "platform/win32/files/FileSystem.h"

#include <climits>

namespace {

// A broken line is shown this far in a failure.
constexpr std::size_t SHOWN_LINE_LENGTH = 60;

// Where a check of the file failed, after its own text: the person who
// edited the file sees which line to mend.
std::string InLine(int number, const std::string& line)
{
    std::string shown;
    for (char c : line.substr(0, SHOWN_LINE_LENGTH)) {
        unsigned char byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    if (line.size() > SHOWN_LINE_LENGTH)
        shown += "...";
    return "\nin settings.ini, line " + std::to_string(number) + ": \"" + shown + "\"";
}

// Reads the next line and checks that it holds the expected name.
std::string ReadValue(std::FILE* f, const std::string& expected, int& lineNumber, std::string& str)
{
    ++lineNumber;
    {
        // The line reader's own checks (a carriage return that no line feed
        // follows) know nothing of the file: the report is to say which line.
        FailureContext context("settings.ini, line " + std::to_string(lineNumber));
        str = String::ReadLine(f);
    }
    std::string name;
    std::string value;
    ASSERT_TEXT(utils::ReadNvp(str, name, value), "utils::ReadNvp(str, name, value)" + InLine(lineNumber, str));
    ASSERT_TEXT(name == expected, "name == \"" + expected + "\"" + InLine(lineNumber, str));
    return value;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

Settings Settings::Read(std::FILE* f)
{
    Settings settings;
    int line = 0;
    std::string text;
    settings.path = ReadValue(f, "path", line, text);
    ASSERT_TEXT(win32::SetCurrentDirectory(settings.path), "SetCurrentDirectory(value.c_str())" + InLine(line, text));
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
        REPORT_ERROR(what + " is not a decimal integer: \"" + text + "\"");
        return 0;
    }
    return static_cast<int>(value);
}

bool ReadBoolValue(const std::string& text, const std::string& what)
{
    bool value = false;
    if (!Bool::Scan(text, value))
        REPORT_ERROR(what + " is not true or false: \"" + text + "\"");
    return value;
}
