#include "game/app/startup/Settings.h"

#include "game/app/text/ReadNvp.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Bool.h"
#include "game/core/files/Files.h"
#include "platform/win32/files/FileSystem.h"

#include <climits>

namespace {

// Reads the next line and checks that it holds the expected name.
std::string ReadValue(std::FILE* f, const std::string& expected)
{
    std::string str = String::ReadLine(f);
    std::string name;
    std::string value;
    ASSERT_TEXT(utils::ReadNvp(str, name, value), "utils::ReadNvp(str, name, value)");
    ASSERT_TEXT(name == expected, "name == \"" + expected + "\"");
    return value;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

Settings Settings::Read(std::FILE* f)
{
    Settings settings;
    settings.path = ReadValue(f, "path");
    ASSERT_TEXT(win32::SetCurrentDirectory(settings.path), "SetCurrentDirectory(value.c_str())");
    settings.useAppData = ReadBoolValue(ReadValue(f, "useAppData"), "The value of useAppData in settings.ini");
    settings.recreateLog = ReadBoolValue(ReadValue(f, "recreateLog"), "The value of recreateLog in settings.ini");
    settings.dev = ReadBoolValue(ReadValue(f, "dev"), "The value of dev in settings.ini");
    settings.useCompressedData =
        ReadBoolValue(ReadValue(f, "useCompressedData"), "The value of useCompressedData in settings.ini");
    settings.locale = ReadValue(f, "locale");
    settings.codepage = ReadDecimalValue(ReadValue(f, "codepage"), "The codepage in settings.ini");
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
