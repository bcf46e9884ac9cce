#pragma once
#include <string>
#include <vector>

// One command of the fish command language, split into its keyword and its
// argument. Commands come from the behaviour script, from the tank's orders
// and from other fish; the keywords that take an argument are prefixes ending
// in a blank ("swim 20..30"), every other command is matched whole.
class FishCommand {
public:
    enum Kind {
        SWIM,
        STUDY,
        AROUND,
        HIDE,
        EAT,
        MEDIC,
        RUN_AWAY,
        ORDER_TO,
        SHOW_WISH,
        SCHOOL,
        CURSOR_LOVE,
        CURSOR_LOOK,
        STUDY_BY_CLICK,
        START_SELL,
        BUY,
        START_TEST_BUBBLES_PUF,
        UNKNOWN,
    };

    // A duration "N" or "N..M" in whole seconds.
    struct Duration {
        int min = 0;
        int max = 0;
    };

    explicit FishCommand(const std::string& text);

    Kind GetKind() const { return _kind; }
    // The text after the keyword; empty for whole-text commands.
    const std::string& GetArgument() const { return _argument; }

    // Reads the argument as a duration; false (out untouched) when it is not
    // one integer or two integers joined by "..".
    bool ReadDuration(Duration& out) const;
    // Reads the argument as count integers separated by ","; false (out
    // untouched) when there are not exactly that many well-formed integers.
    bool ReadNumbers(std::size_t count, std::vector<int>& out) const;

    // A uniform draw in [min, max): min + r x (max - min - 0.001); equal
    // bounds give exactly that many seconds.
    static float DrawSeconds(const Duration& duration);
    // A decimal integer with an optional sign, blanks allowed around it.
    static bool ReadInt(const std::string& text, int& value);

private:
    Kind _kind = UNKNOWN;
    std::string _argument;
};
