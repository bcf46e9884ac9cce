#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace win32 {

enum RegistryValueType : std::uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_DWORD = 4,
};

// A typed value: the text of a REG_SZ value, or a REG_DWORD number.
struct RegistryValue {
    std::uint32_t type = REG_NONE;
    std::string text;
    std::uint32_t number = 0;
};

// One settings file in the registry's shape: keys named by backslash paths,
// each holding named, typed values; key and value names are compared without
// regard to ASCII case, as the system compares them. The text form, one line
// each:
//
//   ; a comment (also "#"), and blank lines
//   [HKEY_CURRENT_USER\Software\Some Company\Some Program]
//   "Name"="text with \\, \" and \n escaped"
//   "Count"=dword:0000002a
//
// Escapes in quotes: \\ \" \n \r \t and \xHH for other control bytes.
class RegistryFile {
public:
    // False when the file exists but cannot be read (Problem() says which and
    // why): it then counts as empty, and the caller must not save over it. A
    // missing file is an empty one. A line that is not in this form is
    // skipped and the rest are read, as the registry keeps a value that can be
    // read beside one that cannot: a value on such a line, or below a key line
    // that cannot be read, is as if missing. SkippedLines() names each
    // ("line 3: a quoted text was expected"); Save() writes only what was read.
    bool Read(const std::string& path);
    const std::string& Problem() const { return _problem; }
    const std::vector<std::string>& SkippedLines() const { return _skipped; }

    // Replaces the file by the text form with the safe-save sequence.
    bool Save(const std::string& path) const;

    bool HasKey(const std::string& key) const;
    // Adds an empty key unless it is there; false when the name cannot be kept
    // (empty, or holding a control byte or a "]" at its end).
    bool AddKey(const std::string& key);
    // Null when the key or the value is not there.
    const RegistryValue* FindValue(const std::string& key, const std::string& name) const;
    // Adds the key when it is missing; false when the key name cannot be kept.
    bool SetValue(const std::string& key, const std::string& name, const RegistryValue& value);

    std::string Text() const;

    // Backslashes at either end of a key path are dropped.
    static std::string KeyName(const std::string& path);

private:
    struct Key {
        std::string name;
        std::vector<std::pair<std::string, RegistryValue>> values;
    };
    Key* Find(const std::string& key);
    const Key* Find(const std::string& key) const;
    bool ParseLine(const std::string& line, Key*& current, std::string& error);

    std::vector<Key> _keys;
    std::string _problem;
    std::vector<std::string> _skipped;
};

} // namespace win32
