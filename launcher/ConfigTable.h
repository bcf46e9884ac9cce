#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace launcher {

// The launcher's configuration text (def_settings.txt, carried as a
// resource): "key=value" lines ending with CR LF, where blanks, control bytes
// and non-ASCII bytes are dropped anywhere and ";" starts a comment. Keys are
// found without regard to ASCII case; values come back lower-cased.
class ConfigTable {
public:
    // Shows a fault of the text to the user: the message and the caption.
    using Reporter = std::function<void(const std::string& text, const std::string& caption)>;

    static constexpr std::size_t CAPACITY = 100;
    static const char* const BAD_FORMAT_TEXT;
    static const char* const MISSING_KEY_TEXT;

    // By default faults go to a message box without owner.
    explicit ConfigTable(Reporter report = Reporter());

    // Appends the entries of the text in file order. A line without "=" is
    // reported and kept with the whole line as key and value. Entries past
    // the capacity are dropped.
    void ParseConfigResource(const std::string& data);

    // The first entry's value for the key; a missing key is reported with the
    // key as caption and answers an empty text.
    std::string GetConfigValue(const std::string& key) const;
    // "true" 1, "false" 0, otherwise the leading decimal number (0 without one).
    int GetConfigInt(const std::string& key) const;

    std::size_t Size() const { return _entries.size(); }
    const std::pair<std::string, std::string>& Entry(std::size_t index) const { return _entries.at(index); }

    // The text up to the next CR (or the end); the cursor steps over one CR
    // and one LF after it.
    static std::string ReadConfigLine(const std::string& data, std::size_t& cursor);
    // Drops bytes of 32 or less and of 128 or more, then cuts at the first ";".
    static std::string StripConfigLine(const std::string& line);

private:
    Reporter _report;
    std::vector<std::pair<std::string, std::string>> _entries;
};

} // namespace launcher
