#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace launcher {

// The texts the launcher's dialogs show, carried as a resource: LF-ended
// lines, where a line "#key#" names the text on the next non-empty line. Keys
// are found without regard to ASCII case; "%" in the About text starts the
// next line of the About dialog.
class UiTextTable {
public:
    static constexpr std::size_t CAPACITY = 200;
    static constexpr std::size_t ABOUT_LINES = 8;
    static const char* const ABOUT_KEY;

    // LoadUiTextTable: the non-empty lines (past the capacity dropped), key
    // lines lower-cased between their first and last byte; then the About lines.
    void Load(const std::string& data);

    // The text of the key, or an empty text. A key line answers a key that
    // begins its name and whose length is within 2 of the line's.
    std::string GetUiText(const std::string& key) const;

    const std::array<std::string, ABOUT_LINES>& AboutLines() const { return _aboutLines; }
    std::size_t Size() const { return _lines.size(); }

    // Bytes up to and including the next LF (or the end), CR and NUL dropped,
    // the LF not kept.
    static std::string ReadResourceLine(const std::string& data, std::size_t& cursor);

private:
    std::vector<std::string> _lines;
    std::array<std::string, ABOUT_LINES> _aboutLines;
};

} // namespace launcher
