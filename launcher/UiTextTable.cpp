#include "launcher/UiTextTable.h"

#include "launcher/LauncherText.h"

namespace launcher {

const char* const UiTextTable::ABOUT_KEY = "about_window_text";

namespace {

// A key line may be this much longer than the key it answers: its two "#".
constexpr std::size_t KEY_LENGTH_SLACK = 2;

std::size_t Difference(std::size_t a, std::size_t b) { return a > b ? a - b : b - a; }

} // namespace

std::string UiTextTable::ReadResourceLine(const std::string& data, std::size_t& cursor)
{
    std::string line;
    while (cursor < data.size()) {
        char c = data[cursor++];
        if (c == '\n')
            break;
        if (c != '\r' && c != '\0')
            line += c;
    }
    return line;
}

void UiTextTable::Load(const std::string& data)
{
    _lines.clear();
    std::size_t cursor = 0;
    while (cursor < data.size()) {
        std::string line = ReadResourceLine(data, cursor);
        if (line.empty())
            continue;
        if (line[0] == '#' && line.size() > 2)
            line = line.front() + ToLowerAscii(line.substr(1, line.size() - 2)) + line.back();
        if (_lines.size() < CAPACITY)
            _lines.push_back(line);
    }

    _aboutLines.fill("");
    std::size_t index = 0;
    for (char c : GetUiText(ABOUT_KEY)) {
        if (c == '%')
            ++index;
        else if (index < ABOUT_LINES)
            _aboutLines[index] += c;
    }
}

std::string UiTextTable::GetUiText(const std::string& key) const
{
    std::string wanted = ToLowerAscii(key);
    for (std::size_t i = 0; i + 1 < _lines.size(); ++i) {
        const std::string& line = _lines[i];
        if (line[0] == '#' && line.compare(1, wanted.size(), wanted) == 0 &&
            Difference(line.size(), wanted.size()) <= KEY_LENGTH_SLACK)
            return _lines[i + 1];
    }
    return "";
}

} // namespace launcher
