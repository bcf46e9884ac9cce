/*
 * Turns the configuration text into an ordered list of key and value pairs and answers lookups in
 * it. Parsing cuts the text into lines, strips each one and splits it at the first "=". Lookups
 * scan the list from the front, and faults in either go to the reporter while work carries on.
 */
#include "launcher/ConfigTable.h"

#include "launcher/LauncherText.h"
#include "platform/win32/messagebox/MessageBox.h"

#include <climits>

namespace launcher {

const char* const ConfigTable::BAD_FORMAT_TEXT = "The file def_settings.txt is in the wrong format";
const char* const ConfigTable::MISSING_KEY_TEXT = "A setting is not found in the file def_settings.txt";

namespace {

constexpr unsigned char LAST_BLANK_BYTE = 32;
constexpr unsigned char FIRST_NON_ASCII_BYTE = 128;

void ShowBox(const std::string& text, const std::string& caption)
{
    win32::ShowSystemMessageBox(nullptr, text, caption, win32::MB_OK);
}

// The leading decimal number of a text, held within an int.
int LeadingNumber(const std::string& text)
{
    std::size_t i = 0;
    bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++i;
    // Each digit is checked against INT_MAX at once, so the long long cannot overflow however long
    // the text is. "-12ab" gives -12, and "+5" gives 0.
    long long number = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        number = number * 10 + (text[i] - '0');
        if (number > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return int(negative ? -number : number);
}

} // namespace

// An empty reporter is replaced here, so _report can be called without a check.
ConfigTable::ConfigTable(Reporter report) : _report(report ? std::move(report) : Reporter(ShowBox)) {}

std::string ConfigTable::ReadConfigLine(const std::string& data, std::size_t& cursor)
{
    // Only CR ends a line. With a bare LF, "a=1\nb=2" is one line, which stripping turns into
    // "a=1b=2".
    std::size_t end = data.find('\r', cursor);
    if (end == std::string::npos)
        end = data.size();
    std::string line = data.substr(cursor, end - cursor);
    cursor = end;
    if (cursor < data.size() && data[cursor] == '\r')
        ++cursor;
    if (cursor < data.size() && data[cursor] == '\n')
        ++cursor;
    return line;
}

std::string ConfigTable::StripConfigLine(const std::string& line)
{
    std::string kept;
    for (char c : line) {
        auto byte = static_cast<unsigned char>(c);
        if (byte > LAST_BLANK_BYTE && byte < FIRST_NON_ASCII_BYTE)
            kept += c;
    }
    // Without a ";" find returns npos and the whole text is kept. "Key = A b ;x" becomes "Key=Ab".
    return kept.substr(0, kept.find(';'));
}

void ConfigTable::ParseConfigResource(const std::string& data)
{
    std::size_t cursor = 0;
    while (cursor < data.size()) {
        std::string line = StripConfigLine(ReadConfigLine(data, cursor));
        if (line.empty())
            continue;
        // Later "=" signs belong to the value: "a=b=c" gives "a" and "b=c".
        std::size_t equals = line.find('=');
        std::pair<std::string, std::string> entry(line, line);
        if (equals == std::string::npos)
            _report(BAD_FORMAT_TEXT, "");
        else
            entry = {line.substr(0, equals), line.substr(equals + 1)};
        // Lines past the capacity are still parsed, so their format faults are reported.
        if (_entries.size() < CAPACITY)
            _entries.push_back(entry);
    }
}

std::string ConfigTable::GetConfigValue(const std::string& key) const
{
    std::string wanted = ToLowerAscii(key);
    // With duplicate keys the first entry wins.
    for (const auto& entry : _entries)
        if (ToLowerAscii(entry.first) == wanted)
            return ToLowerAscii(entry.second);
    _report(MISSING_KEY_TEXT, wanted);
    return "";
}

int ConfigTable::GetConfigInt(const std::string& key) const
{
    std::string value = GetConfigValue(key);
    // Values arrive lower-cased, so "TRUE" matches too. A missing key is reported and then reads
    // as 0.
    if (value == "true")
        return 1;
    if (value == "false")
        return 0;
    return LeadingNumber(value);
}

} // namespace launcher
