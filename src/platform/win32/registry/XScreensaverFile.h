#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace win32 {

// The text of xscreensaver's per-user settings file (~/.xscreensaver), read
// and changed as xscreensaver reads it: "key: value" resources, a line that
// ends in a backslash going on in the next, "\n" inside a value separating the
// entries of "programs:" (each "[-] [visual:] ["name"] command", "-" marking
// one left out of the rotation), "selected:" the index of the chosen entry
// (-1 or missing: none) and "mode:" one of one, random, random-same, blank
// and off (missing: random). Every byte that a change does not concern stays
// as it was.
class XScreensaverFile {
public:
    explicit XScreensaverFile(std::string text) : _text(std::move(text)) {}
    const std::string& Text() const { return _text; }

    // The program that the selected entry starts (the first word of its
    // command, unquoted), or "" when none is selected.
    std::string SelectedProgram() const;
    // Whether xscreensaver blanks the screen at all: mode is not "off".
    bool IsActive() const;
    // Mode "one" (the selected entry) or "off".
    void SetActive(bool active);

    // Selects the entry that starts the program with the arguments and the
    // name shown in xscreensaver's settings, adding it when none does, and
    // drops the entries of any other program of the same file name (the same
    // saver installed elsewhere before). False when the program's path holds
    // a control character, which no entry can carry.
    bool SelectProgram(const std::string& program, const std::string& name, const std::string& arguments);
    // Drops every entry whose program has this file name; answers whether the
    // selected entry was among them (nothing is selected then).
    bool RemovePrograms(const std::string& fileName);

private:
    // One "key: value" resource over one or more lines.
    struct Resource {
        std::string key;        // lower case
        std::size_t begin;      // its first byte
        std::size_t valueBegin; // just after the ":"
        std::size_t end;        // its closing line feed, or the end of the text
    };
    // A byte of a value as xscreensaver reads it, and where it stands.
    struct ValueChar {
        char c;
        std::size_t at;   // first byte of its spelling in the text
        std::size_t next; // just after its spelling
    };
    struct Entry {
        std::size_t begin; // its first byte in the text
        std::size_t end;   // just after its last byte, or after its "\n"
        bool separated;    // a "\n" follows it
        bool enabled;
        std::string program;
    };

    std::vector<Resource> Resources() const;
    std::optional<Resource> Find(const std::string& key) const;
    std::vector<ValueChar> Value(const Resource& resource) const;
    std::string ValueText(const Resource& resource) const;
    // Ends the text with a line end after which a new line starts its own resource.
    void StartNewLine();
    void SetValue(const std::string& key, const std::string& value);
    std::vector<Entry> Entries() const;
    int Selected() const;
    void SetSelected(int index);
    void RemoveEntry(const Entry& entry);
    // Adds the entry line to the programs; answers its index.
    int AddEntry(const std::string& line);

    std::string _text;
};

} // namespace win32
