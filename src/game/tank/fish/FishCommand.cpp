/*
 * Sorts a command text into a kind and an argument by walking a fixed keyword table, then reads
 * numbers from the argument when asked. A text that matches no entry keeps the kind UNKNOWN and an
 * empty argument. The readers parse into local values and copy them out only on success, so
 * malformed input leaves the caller's variables alone. DrawSeconds turns a duration read this way
 * into one concrete length of time.
 */
#include "game/tank/fish/FishCommand.h"

#include "game/core/geometry/Random.h"

#include <cctype>
#include <climits>

namespace {

struct Keyword {
    const char* text;
    FishCommand::Kind kind;
    bool prefix;
};

// "school" is a prefix without a blank: whatever follows it is ignored.
const Keyword KEYWORDS[] = {
    {"swim ", FishCommand::SWIM, true},
    {"study ", FishCommand::STUDY, true},
    {"around ", FishCommand::AROUND, true},
    {"hide ", FishCommand::HIDE, true},
    {"eat ", FishCommand::EAT, true},
    {"medic ", FishCommand::MEDIC, true},
    {"run away ", FishCommand::RUN_AWAY, true},
    {"order to ", FishCommand::ORDER_TO, true},
    {"show wish ", FishCommand::SHOW_WISH, true},
    {"school", FishCommand::SCHOOL, true},
    {"cursor_love", FishCommand::CURSOR_LOVE, false},
    {"cursor_look", FishCommand::CURSOR_LOOK, false},
    {"study_by_click", FishCommand::STUDY_BY_CLICK, false},
    {"start_sell", FishCommand::START_SELL, false},
    {"buy", FishCommand::BUY, false},
    {"start_test_bubbles_puf", FishCommand::START_TEST_BUBBLES_PUF, false},
};

// Keeps the top of a random range out of reach, as every random range of the game does.
constexpr float RANGE_MARGIN = 0.001f;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

FishCommand::FishCommand(const std::string& text)
{
    // The first match wins, so a keyword that begins like an existing prefix has to stand before
    // it. The blank in "study " is what keeps it apart from "study_by_click".
    for (const Keyword& k : KEYWORDS) {
        std::string keyword = k.text;
        bool matches = k.prefix ? text.compare(0, keyword.size(), keyword) == 0 : text == keyword;
        if (matches) {
            _kind = k.kind;
            _argument = k.prefix ? text.substr(keyword.size()) : std::string();
            return;
        }
    }
}

bool FishCommand::ReadInt(const std::string& text, int& value)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long magnitude = 0;
    std::size_t digits = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Stopping here keeps the sum from overflowing however many digits follow. The limit is
        // one past INT_MAX so that -2147483648 still reads; the same magnitude without the minus
        // is refused by the range test below.
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    // Refuses an empty text, a lone sign and leftovers such as "12a" or "- 5".
    if (digits == 0 || i != text.size())
        return false;
    long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX || signedValue < INT_MIN)
        return false;
    value = static_cast<int>(signedValue);
    return true;
}

bool FishCommand::ReadDuration(Duration& out) const
{
    Duration read;
    // The first full stop decides the form: "20..30" splits into "20" and "30", while "20.5" is
    // refused. A third full stop lands in the second number and fails there.
    std::size_t dot = _argument.find('.');
    if (dot == std::string::npos) {
        if (!ReadInt(_argument, read.min))
            return false;
        read.max = read.min;
    } else {
        // The bounds are joined by two full stops: "20..30".
        if (dot + 1 >= _argument.size() || _argument[dot + 1] != '.')
            return false;
        if (!ReadInt(_argument.substr(0, dot), read.min) || !ReadInt(_argument.substr(dot + 2), read.max))
            return false;
    }
    out = read;
    return true;
}

bool FishCommand::ReadNumbers(std::size_t count, std::vector<int>& out) const
{
    std::vector<int> read;
    std::size_t start = 0;
    while (true) {
        // An empty piece, as in "3,,4" or after a trailing comma, is refused by ReadInt.
        std::size_t comma = _argument.find(',', start);
        int value = 0;
        if (!ReadInt(_argument.substr(start, comma == std::string::npos ? std::string::npos : comma - start), value))
            return false;
        read.push_back(value);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (read.size() != count)
        return false;
    out = read;
    return true;
}

float FishCommand::DrawSeconds(const Duration& duration)
{
    // Without this case the margin would pull equal bounds slightly below min. For 20..30 and a
    // draw of 0.5 the result is 20 + 0.5 x 9.999 = 24.9995.
    if (duration.min == duration.max)
        return static_cast<float>(duration.min);
    float r = Random::Share();
    return duration.min + r * (duration.max - duration.min - RANGE_MARGIN);
}
